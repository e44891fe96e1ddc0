/*
 * Shows Qt's colour dialog and converts between the program's packed colours and QColor on the way
 * in and out. The caller's custom colours go into Qt's store before exec() and are copied back
 * after it, so the two loops must stay on either side of that call.
 */
#include "platform/ui/QtColourPicker.h"

#include <QApplication>
#include <QColorDialog>

#include <algorithm>

namespace z31 {

namespace {

// Red is the lowest byte, then green, then blue: 0x0000FF becomes pure red.
QColor toQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}

Colour fromQColor(const QColor& c)
{
    return rgb(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()), static_cast<unsigned>(c.blue()));
}

} // namespace

std::optional<Colour> QtColourPicker::chooseColour(Colour initial, CustomColours& custom)
{
    // Qt keeps one process-wide set of custom colours; each call installs the
    // caller's set, so two callers never see each other's colours.
    const int n = std::min(QColorDialog::customCount(), static_cast<int>(custom.size()));
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, toQColor(custom[static_cast<std::size_t>(i)]));

    QWidget* owner = owner_;
    if (!owner)
        owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();

    QColorDialog dialog(toQColor(initial), owner);
    dialog.setObjectName(QStringLiteral("ChooseColor"));
    const bool accepted = dialog.exec() == QDialog::Accepted;

    // Runs before the cancel check, because edits must reach the caller either way.
    for (int i = 0; i < n; ++i)
        custom[static_cast<std::size_t>(i)] = fromQColor(QColorDialog::customColor(i));
    if (!accepted)
        return std::nullopt;
    return fromQColor(dialog.selectedColor());
}

} // namespace z31
