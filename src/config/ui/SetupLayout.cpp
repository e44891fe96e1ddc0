/*
 * Creates named edit boxes and places label-and-control pairs in a grid, leaving ownership of the
 * widgets to Qt's parent chain.
 */
#include "config/ui/SetupLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace z31 {

QLineEdit* makeEdit(QWidget* parent, int id, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QStringLiteral("id%1").arg(id));
    edit->setMinimumWidth(110);
    return edit;
}

QLabel* addRow(QGridLayout* grid, int row, const char* label, QWidget* control, int labelId)
{
    // Created without a parent: the label gets one once the grid is installed on a widget.
    auto* l = new QLabel(QString::fromLatin1(label));
    if (labelId > 0)
        l->setObjectName(QStringLiteral("id%1").arg(labelId));
    l->setBuddy(control);
    grid->addWidget(l, row, 0);
    grid->addWidget(control, row, 1);
    return l;
}

} // namespace z31
