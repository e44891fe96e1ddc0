// The window program's colour chooser: the platform dialog opened with the
// initial colour and the caller's custom colours, read back on OK and Cancel.
#include "platform/ui/QtColourPicker.h"

#include "DisplayDialogSupport.h"

#include <QColorDialog>

namespace z31::test {
namespace {

// Both tests queue an action with whenModal and then call chooseColour, whose result is checked
// only after the action has closed the QColorDialog. What the action sees goes into locals
// captured by reference. The shared fired flag is asserted before they are compared, since they
// mean nothing if no dialog came up. Custom colours pass through QColorDialog's static table, so
// an edit made there must come back in the caller's array.
class DisplayColourPicker : public DisplayDialogTest {};

TEST_F(DisplayColourPicker, ChosenColourAndEditedCustomColoursComeBack)
{
    QtColourPicker picker(owner.get());
    CustomColours custom;
    custom.fill(rgb(255, 255, 255));
    // Slot 3 alone is not white, so finding it at index 3 inside the dialog proves the caller's
    // set was loaded in order.
    custom[3] = rgb(1, 2, 3);

    QColor offered, offeredCustom;
    QWidget* dialogOwner = nullptr;
    auto fired = std::make_shared<bool>(false);
    whenModal(
        [&](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialogOwner = dialog->parentWidget();
            offered = dialog->currentColor();
            offeredCustom = QColorDialog::customColor(3);
            QColorDialog::setCustomColor(5, QColor(40, 50, 60));
            dialog->setCurrentColor(QColor(200, 100, 50));
            dialog->accept();
        },
        10000, fired);
    const std::optional<Colour> chosen = picker.chooseColour(rgb(0, 0, 255), custom);
    ASSERT_TRUE(*fired);
    EXPECT_EQ(dialogOwner, owner.get());
    EXPECT_EQ(offered, QColor(0, 0, 255));
    EXPECT_EQ(offeredCustom, QColor(1, 2, 3));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, rgb(200, 100, 50));
    EXPECT_EQ(custom[5], rgb(40, 50, 60));
    EXPECT_EQ(custom[3], rgb(1, 2, 3));
}

TEST_F(DisplayColourPicker, EscapeGivesNothingButKeepsCustomEdits)
{
    QtColourPicker picker; // owned by whatever modal dialog asks, else the active window
    CustomColours custom;
    custom.fill(rgb(255, 255, 255));
    auto fired = std::make_shared<bool>(false);
    whenModal(
        [](QWidget* w) {
            // The edit goes in before Escape: the colour is refused, yet slot 0 must still return.
            QColorDialog::setCustomColor(0, QColor(9, 8, 7));
            QTest::keyClick(w, Qt::Key_Escape);
        },
        10000, fired);
    const std::optional<Colour> chosen = picker.chooseColour(rgb(0, 0, 0), custom);
    ASSERT_TRUE(*fired);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(custom[0], rgb(9, 8, 7));
}

} // namespace
} // namespace z31::test
