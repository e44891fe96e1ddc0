/*
 * Drives the geometry setup dialog by keyboard and checks what it shows, what reaches the record
 * and the settings file, and where it opens. The fixture saves a record in centimeters and loads
 * it as at start-up, and the tests then open the dialog on `cfg` and pass their key presses to
 * runAndApply. The dialog's values are applied there once it has closed with OK, so checks on
 * `cfg` and on the file come after that call returns.
 */
#include "config/ui/GeometrySetupDialog.h"

#include "SetupDialogTestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace z31;
using namespace z31::test;

namespace {

class SetupGeometryDialog : public SetupDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it creates the folder and the `settings` object that
        // startWith saves through.
        SetupDialogTest::SetUp();
        SurveyConfig stored;
        stored.geometryUnits = 1; // centimeters
        stored.gpsOffsetX = -0.3;
        stored.gpsOffsetY = 0.125;
        startWith(stored);
    }
};

} // namespace

TEST_F(SetupGeometryDialog, OpensInTheStoredUnits)
{
    GeometrySetupDialog dialog(owner.get(), cfg);
    EXPECT_EQ(dialog.objectName(), "ARRAYGEOMETRY31");
    EXPECT_EQ(dialog.windowTitle(), "Geometry Setup");
    const int result = runAndApply(dialog, [](QDialog* d) {
        // Offsets are kept in meters and shown in the stored unit with two decimals: -0.3 m is
        // "-30.00" cm and 0.125 m is "12.50" cm.
        EXPECT_EQ(control<QLineEdit>(d, 1151)->text(), "-30.00");
        EXPECT_EQ(control<QLineEdit>(d, 1152)->text(), "12.50");
        const char* units[] = {"meters", "centimeters", "feet", "inches"};
        for (int i = 0; i < 4; ++i) {
            // The unit buttons have consecutive ids in the order of their stored numbers, so 1155
            // + i is unit i and only 1156, centimeters, starts checked.
            auto* radio = control<QRadioButton>(d, 1155 + i);
            EXPECT_EQ(radio->text(), units[i]);
            EXPECT_EQ(radio->isChecked(), i == 1);
        }
        // Label texts and group titles go into one list, so a caption may be either kind of
        // widget.
        QStringList texts;
        for (auto* l : d->findChildren<QLabel*>())
            texts << l->text();
        for (auto* g : d->findChildren<QGroupBox*>())
            texts << g->title();
        for (const char* text : {"GPS X Offset", "GPS Y Offset", "Geometry Units", "Geometry Description"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
        EXPECT_NE(d->findChild<QWidget*>("geometryPicture"), nullptr);
        saveScreenshot(d, "ARRAYGEOMETRY31");
        press(d, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(SetupGeometryDialog, SwitchingUnitsKeepsTheNumbersAndOkScalesBySelectedUnit)
{
    GeometrySetupDialog dialog(owner.get(), cfg);
    const int result = runAndApply(dialog, [](QDialog* d) {
        press(d, Qt::Key_Tab);
        press(d, Qt::Key_Tab);
        EXPECT_EQ(focusName(d), "id1156"); // Tab reaches the checked unit
        // An arrow key both moves the focus within the radio group and checks the button it lands
        // on, here meters.
        press(d, Qt::Key_Up);
        EXPECT_TRUE(control<QRadioButton>(d, 1155)->isChecked());
        // The numbers are not converted.
        EXPECT_EQ(control<QLineEdit>(d, 1151)->text(), "-30.00");
        EXPECT_EQ(control<QLineEdit>(d, 1152)->text(), "12.50");
        press(d, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    const SurveyConfig saved = fromFile();
    // The same checks run on the record in memory and on one read back from the file, so a value
    // applied but not saved would show up.
    for (const SurveyConfig* c : std::initializer_list<const SurveyConfig*>{&cfg, &saved}) {
        SCOPED_TRACE(c == &cfg ? "record" : "settings file");
        EXPECT_EQ(c->geometryUnits, 0);
        // The text "-30.00" was centimeters on opening but is read as meters on OK, so the stored
        // offset goes from -0.3 to -30.0.
        EXPECT_DOUBLE_EQ(c->gpsOffsetX, -30.0);
        EXPECT_DOUBLE_EQ(c->gpsOffsetY, 12.5);
    }
    // Swath extents follow (default swath 1.0).
    EXPECT_DOUBLE_EQ(cfg.swathLeft, 0.5 - 30.0);
    // The antenna offset shifts the two sides in opposite directions: with X = -30 the left extent
    // is -29.5 and the right one 30.5.
    EXPECT_DOUBLE_EQ(cfg.swathRight, 0.5 + 30.0);
}

TEST_F(SetupGeometryDialog, TypedOffsetsInTheShownUnits)
{
    struct Case {
        const char* x;
        const char* y;
        double metresX;
        double metresY;
    };
    // Entries are read as centimeters up to the first character that is not part of a number:
    // "1e2" is 100 cm or 1.0 m, "2.5cm" is 0.025 m, and "abc" counts as 0.
    const Case cases[] = {{"45", "-10", 0.45, -0.10}, {"abc", "", 0.0, 0.0}, {"1e2", "2.5cm", 1.0, 0.025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        GeometrySetupDialog dialog(owner.get(), cfg);
        const int result = runAndApply(dialog, [&](QDialog* d) {
            type(d, c.x); // "c" in "abc" is typed, not a cancel
            press(d, Qt::Key_Tab);
            // The second field is emptied explicitly, so that it holds what this case types and
            // nothing from the case before.
            press(d, Qt::Key_A, Qt::ControlModifier);
            press(d, Qt::Key_Delete);
            type(d, c.y);
            press(d, Qt::Key_Enter);
        });
        EXPECT_EQ(result, 1);
        EXPECT_NEAR(cfg.gpsOffsetX, c.metresX, 1e-12);
        EXPECT_NEAR(cfg.gpsOffsetY, c.metresY, 1e-12);
        EXPECT_NEAR(fromFile().gpsOffsetX, c.metresX, 1e-12);
        EXPECT_EQ(cfg.geometryUnits, 1);
    }
}

TEST_F(SetupGeometryDialog, CancelByEscapeOrCLeavesRecordAndFileAlone)
{
    const std::string before = settingsFileText(cfg);
    const std::string bytes = fileBytes();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_C}) {
        SCOPED_TRACE(key);
        GeometrySetupDialog dialog(owner.get(), cfg);
        const int result = runAndApply(dialog, [key](QDialog* d) {
            type(d, "5");
            press(d, Qt::Key_Tab);
            // The second Tab moves on to the unit buttons, where a "c" is a cancel and not typed
            // text.
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Down); // "feet"
            press(d, key);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(settingsFileText(cfg), before);
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(SetupGeometryDialog, PlacedATenthDownOverItsOwner)
{
    GeometrySetupDialog dialog(owner.get(), cfg);
    runAndApply(dialog, [this](QDialog* d) {
        const QRect o = owner->frameGeometry();
        const QRect me = d->frameGeometry();
        EXPECT_NEAR(me.center().x(), o.center().x(), 1);
        // The dialog takes a tenth of the spare height above it: an owner 560 high and a dialog
        // 260 high give 30 pixels. The tolerance of 1 allows for rounding to whole pixels.
        EXPECT_NEAR(me.y(), o.y() + (o.height() - me.height()) * 0.1, 1);
        press(d, Qt::Key_Escape);
    });
}
