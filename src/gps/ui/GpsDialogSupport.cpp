#include "gps/ui/GpsDialogSupport.h"

#include <QComboBox>
#include <QLabel>

namespace z31 {

void fillList(QComboBox* box, ListTexts texts, int selected)
{
    box->clear();
    for (std::string_view t : texts)
        box->addItem(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
    box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : -1);
}

QLabel* programLabel(const char* text, QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

} // namespace z31
