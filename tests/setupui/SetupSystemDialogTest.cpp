/*
 * Drives the system setup dialog by keyboard in its wide and narrow forms. The fixture starts from
 * a default record, and the dialog works on values taken from `cfg` that runAndApply stores and
 * saves after OK. Two tests loop over both forms, to compare their controls and to check that the
 * same keys give the same record; the cancel and placement tests use the wide form. Unlike the
 * survey dialog, this one returns 1 for OK and 0 for Cancel.
 */
#include "config/ui/SystemSetupDialog.h"

#include "SetupDialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <set>

using namespace z31;
using namespace z31::test;

namespace {

class SetupSystemDialog : public SetupDialogTest {
protected:
    void SetUp() override
    {
        SetupDialogTest::SetUp();
        startWith(SurveyConfig{});
    }
};

// Collects the names of the dialog's numbered widgets, leaving out others such as the inner parts
// of a list. As a set it ignores layout order, so two forms can be compared directly.
std::set<QString> controlIds(QDialog* d)
{
    std::set<QString> ids;
    for (QWidget* w : d->findChildren<QWidget*>())
        if (w->objectName().startsWith("id"))
            ids.insert(w->objectName());
    return ids;
}

} // namespace

TEST_F(SetupSystemDialog, WideAndNarrowFormsShowTheSameControls)
{
    std::set<QString> wideIds;
    int wideWidth = 0;
    // The wide form has to come first, because its ids and width are what the narrow form is
    // compared with.
    for (bool narrow : {false, true}) {
        SCOPED_TRACE(narrow);
        SystemSetupDialog dialog(owner.get(), systemSetupValues(cfg), narrow);
        EXPECT_EQ(dialog.objectName(), narrow ? "SYSTEMNARROW" : "SYSTEM");
        EXPECT_EQ(dialog.windowTitle(), "System Setup");
        const int result = runAndApply(dialog, [&](QDialog* d) {
            EXPECT_EQ(control<QLabel>(d, 1001)->text(), "EM31-MK2 State:");
            EXPECT_EQ(control<QLabel>(d, 1003)->text(), "EM31-MK2 Type:");
            EXPECT_EQ(control<QLabel>(d, 1002)->text(), "EM31-MK2 Port:");
            EXPECT_EQ(control<QComboBox>(d, 1126)->currentText(), "Enabled");
            EXPECT_EQ(control<QComboBox>(d, 1121)->currentText(), "Standard");
            EXPECT_EQ(control<QComboBox>(d, 1125)->currentText(), "COM4:");
            // One entry for each port from COM1: to COM99:.
            EXPECT_EQ(control<QComboBox>(d, 1125)->count(), 99);
            EXPECT_EQ(control<QComboBox>(d, 1134)->currentText(), "COM6:");
            EXPECT_EQ(control<QComboBox>(d, 1136)->currentText(), "any key");
            EXPECT_EQ(control<QComboBox>(d, 1138)->currentText(), "meters/s");
            EXPECT_EQ(control<QComboBox>(d, 1244)->currentText(), "Geodetic");
            EXPECT_EQ(control<QCheckBox>(d, 603)->text(), "Audio Tiks During Data Collection");
            EXPECT_EQ(control<QCheckBox>(d, 601)->text(), "Audio Alarm for any Disconnection");
            EXPECT_TRUE(control<QCheckBox>(d, 603)->isChecked());
            QStringList labels;
            for (auto* l : d->findChildren<QLabel*>())
                labels << l->text();
            for (const char* text : {"GPS Port:", "Pause Key:", "Speed Bar Units:", "Coordinates Display:"})
                EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
            if (narrow) {
                EXPECT_EQ(controlIds(d), wideIds);
                EXPECT_LT(d->width(), wideWidth);
                // The narrow form also has to fit a screen 640 pixels wide.
                EXPECT_LT(d->width(), 640);
            } else {
                wideIds = controlIds(d);
                wideWidth = d->width();
            }
            saveScreenshot(d, narrow ? "SYSTEMNARROW" : "SYSTEM");
            press(d, Qt::Key_Escape);
        });
        EXPECT_EQ(result, 0);
    }
    // Checked after the loop so that two equal but incomplete forms can't pass.
    EXPECT_EQ(wideIds.size(), 14u); // 9 controls, the 3 relabelled statics, OK and Cancel
}

TEST_F(SetupSystemDialog, EveryControlByKeyboardThenEnterStoresAndSaves)
{
    for (bool narrow : {false, true}) {
        SCOPED_TRACE(narrow);
        // Puts the defaults back for each form. Without this the narrow pass would begin with the
        // wide pass's answers, and Space, for one, would turn the audio ticks on again.
        startWith(SurveyConfig{});
        SystemSetupDialog dialog(owner.get(), systemSetupValues(cfg), narrow);
        const int result = runAndApply(dialog, [](QDialog* d) {
            EXPECT_EQ(focusName(d), "id1126");
            press(d, Qt::Key_Up); // "Disabled"
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Down); // "Short"
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Down); // "COM5:"
            press(d, Qt::Key_Tab);
            // End jumps to the last entry of the list, however many there are.
            press(d, Qt::Key_End); // "COM99:"
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Down); // "<Enter>"
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Down); // "feet/s"
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_End); // "UTM US Feet"
            press(d, Qt::Key_Tab);
            EXPECT_EQ(focusName(d), "id603");
            // Space toggles the focused check box, which is on by default.
            press(d, Qt::Key_Space); // audio ticks off
            press(d, Qt::Key_Tab);
            EXPECT_EQ(focusName(d), "id601");
            // Return gives OK even with a check box focused, and doesn't toggle it: the
            // disconnection alarm is still 1 below.
            press(d, Qt::Key_Return);
        });
        EXPECT_EQ(result, 1);
        const SurveyConfig saved = fromFile();
        for (const SurveyConfig* c : std::initializer_list<const SurveyConfig*>{&cfg, &saved}) {
            SCOPED_TRACE(c == &cfg ? "record" : "settings file");
            EXPECT_EQ(c->instrumentEnabled, 0);
            EXPECT_EQ(c->em31Type, 1);
            // Ports are stored counting from zero, so "COM5:" is 4 and, in the next check,
            // "COM99:" is 98.
            EXPECT_EQ(c->instrumentPort, 4);
            EXPECT_EQ(c->gpsPort, 98);
            EXPECT_EQ(c->pauseKey, 1);
            EXPECT_EQ(c->speedUnits, 1);
            // The last entry, "UTM US Feet", is stored as 3.
            EXPECT_EQ(c->coordinateDisplay, 3);
            EXPECT_EQ(c->audioTicks, 0);
            EXPECT_EQ(c->disconnectAlarm, 1);
        }
    }
}

TEST_F(SetupSystemDialog, CancelByEscapeOrCLeavesRecordAndFileAlone)
{
    // The record's text and the file's bytes are compared separately, since a cancelled dialog
    // could alter one without the other.
    const std::string before = settingsFileText(cfg);
    const std::string bytes = fileBytes();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_C}) {
        SCOPED_TRACE(key);
        SystemSetupDialog dialog(owner.get(), systemSetupValues(cfg), false);
        const int result = runAndApply(dialog, [key](QDialog* d) {
            // Changes the state and then the type, so that the cancel has edits to discard.
            press(d, Qt::Key_Up);
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Down);
            press(d, key);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(settingsFileText(cfg), before);
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(SetupSystemDialog, PlacedAQuarterDownOverItsOwner)
{
    SystemSetupDialog dialog(owner.get(), systemSetupValues(cfg), false);
    runAndApply(dialog, [this](QDialog* d) {
        const QRect o = owner->frameGeometry();
        const QRect me = d->frameGeometry();
        EXPECT_NEAR(me.center().x(), o.center().x(), 1);
        // This dialog leaves a quarter of the spare height above it, not a tenth: with an owner
        // 560 high and a dialog 360 high, that is 50 pixels.
        EXPECT_NEAR(me.y(), o.y() + (o.height() - me.height()) * 0.25, 1);
        press(d, Qt::Key_Escape);
    });
}
