/*
 * Builds a label owned by its Qt parent and names it only when a name is given.
 */
#include "gps/ui/GpsDialogSupport.h"

#include <QLabel>

namespace z31 {

QLabel* programLabel(const char* text, QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(programText(text), parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

} // namespace z31
