/*
 * Drives the survey setup dialog by keyboard and checks its opening values, the rules for typed
 * values, the ways to cancel and its placement. The dialog is given values taken from `cfg`, not
 * the record itself, and runAndApply passes its answer on to the record and the file after OK.
 * This dialog's exec() returns 0 for OK as well as for Cancel, so okPressed() is what tells the
 * two apart.
 */
#include "config/ui/SurveySetupDialog.h"

#include "SetupDialogTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace z31;
using namespace z31::test;

namespace {

// Stores values that differ from what the tests type, so a field that was changed, or wrongly left
// alone, can be recognized. The reading period is in seconds, while the dialog shows its inverse.
class SetupSurveyDialog : public SetupDialogTest {
protected:
    void SetUp() override
    {
        SetupDialogTest::SetUp();
        SurveyConfig stored;
        stored.startStation = 1885.0;
        stored.stationIncrementAuto = 0.25;
        stored.readingPeriod = 0.5;
        stored.surveyLine = "7";
        stored.lineIncrement = 2.0;
        startWith(stored);
    }
};

} // namespace

TEST_F(SetupSurveyDialog, OpensWithTheStoredValuesAndTheDescribedControls)
{
    SurveySetupDialog dialog(owner.get(), surveySetupValues(cfg));
    EXPECT_EQ(dialog.objectName(), "SURVEYSETUP31");
    EXPECT_EQ(dialog.windowTitle(), "Survey Setup");
    const int result = runAndApply(dialog, [](QDialog* d) {
        EXPECT_EQ(control<QLineEdit>(d, 1117)->text(), "1885.000");
        EXPECT_EQ(control<QLineEdit>(d, 1118)->text(), "0.250");
        // Readings per second is one over the stored period: 1 / 0.5 = 2.00.
        EXPECT_EQ(control<QLineEdit>(d, 1111)->text(), "2.00");
        EXPECT_EQ(control<QLineEdit>(d, 1113)->text(), "7");
        EXPECT_EQ(control<QLineEdit>(d, 1114)->text(), "2.00");
        EXPECT_EQ(control<QComboBox>(d, 1172)->currentText(), "Both");
        EXPECT_EQ(control<QComboBox>(d, 1173)->currentText(), "Vertical");
        EXPECT_EQ(control<QComboBox>(d, 1115)->currentText(), "Alternate");
        EXPECT_EQ(control<QComboBox>(d, 1116)->currentText(), "North");
        EXPECT_EQ(control<QComboBox>(d, 1116)->count(), 4);
        QStringList groups;
        for (auto* g : d->findChildren<QGroupBox*>())
            groups << g->title();
        // The order in which findChildren returns the groups doesn't matter once they are sorted;
        // the comparison also fails on an additional group box.
        groups.sort();
        EXPECT_EQ(groups, (QStringList{"EM31-MK2 Settings", "Stations Parameters", "Survey Lines Parameters"}));
        QStringList labels;
        for (auto* l : d->findChildren<QLabel*>())
            labels << l->text();
        for (const char* text : {"Start Station:", "Station Increment:", "Readings/second:", "Component:",
                                 "Dipole Mode:", "Survey Line:", "Line Increment:", "Line Sequence:", "Direction:"})
            EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
        EXPECT_EQ(focusName(d), "id1117");
        saveScreenshot(d, "SURVEYSETUP31");
        press(d, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(SetupSurveyDialog, EveryControlByKeyboardThenEnterStoresAndSaves)
{
    SurveySetupDialog dialog(owner.get(), surveySetupValues(cfg));
    const int result = runAndApply(dialog, [](QDialog* d) {
        // Each edit's text is selected as the focus arrives, so typing replaces it.
        type(d, "-12.5"); // 1117 start station
        press(d, Qt::Key_Tab);
        type(d, "0"); // 1118 increment: 0 means 1.0
        press(d, Qt::Key_Tab);
        // The rate is stored as a period: 1 / 2.5 = 0.4 seconds.
        type(d, "2.5"); // 1111 readings/second
        press(d, Qt::Key_Tab);
        press(d, Qt::Key_Down); // 1172 "Inphase"
        press(d, Qt::Key_Tab);
        press(d, Qt::Key_Down); // 1173 "Horizontal"
        press(d, Qt::Key_Tab);
        EXPECT_EQ(focusName(d), "id1113");
        // "LINE-" and the ten letters from "a" to "j" make up the 15 characters, so the rest of
        // the typed text is dropped.
        type(d, "LINE-abcdefghijklmnop"); // 1113 keeps 15 characters; a typed "c" does not cancel
        press(d, Qt::Key_Tab);
        type(d, "5"); // 1114 line increment
        press(d, Qt::Key_Tab);
        press(d, Qt::Key_Down); // 1115 "One Way"
        press(d, Qt::Key_Tab);
        // Up selects the entry just above "North", which the record stores as 1.
        press(d, Qt::Key_Up); // 1116 "South"
        press(d, Qt::Key_Return);
    });
    EXPECT_EQ(result, 0); // OK ends with 0, like Cancel
    // The result alone can't show that OK was pressed, so this check is needed as well.
    EXPECT_TRUE(dialog.okPressed());

    const SurveyConfig saved = fromFile();
    for (const SurveyConfig* c : std::initializer_list<const SurveyConfig*>{&cfg, &saved}) {
        SCOPED_TRACE(c == &cfg ? "record" : "settings file");
        EXPECT_EQ(c->surveyMode, 0);
        EXPECT_EQ(c->startStation, -12.5);
        EXPECT_EQ(c->stationIncrementAuto, 1.0);
        EXPECT_DOUBLE_EQ(c->readingPeriod, 0.4);
        EXPECT_EQ(c->component, 1);
        EXPECT_EQ(c->dipoleMode, 1);
        EXPECT_EQ(c->surveyLine, "LINE-abcdefghij");
        EXPECT_EQ(c->lineIncrement, 5.0);
        EXPECT_EQ(c->lineSequence, 1);
        EXPECT_EQ(c->lineDirection, 1);
    }
    // These running values are derived when the change is applied: the current station moves to
    // the new start, and a period of 0.4 seconds becomes 4 frames and 400 ms.
    EXPECT_EQ(cfg.currentStation, -12.5);
    EXPECT_EQ(cfg.stationIncrement, 1.0);
    EXPECT_EQ(cfg.framesPerReading, 4);
    EXPECT_EQ(cfg.readingIntervalMs, 400);
}

TEST_F(SetupSurveyDialog, ReadingsPerSecondRules)
{
    struct Case {
        const char* typed;
        double period;
        int frames;
    };
    // A zero or unreadable rate falls back to one reading per second. "fast" comes after the case
    // that leaves 0.4, so its 1.0 can't be a leftover. The frame count isn't simply ten times the
    // period: 0.1 gives 1 and 0.4 gives 4, but 1.0 gives 11.
    const Case cases[] = {{"0", 1.0, 11}, {"2.5", 0.4, 4}, {"fast", 1.0, 11}, {"10", 0.1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case opens a new dialog on the record as the previous case left it.
        SurveySetupDialog dialog(owner.get(), surveySetupValues(cfg));
        runAndApply(dialog, [&](QDialog* d) {
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Tab);
            EXPECT_EQ(focusName(d), "id1111");
            type(d, c.typed);
            press(d, Qt::Key_Enter);
        });
        EXPECT_TRUE(dialog.okPressed());
        EXPECT_DOUBLE_EQ(cfg.readingPeriod, c.period);
        EXPECT_EQ(cfg.framesPerReading, c.frames);
        EXPECT_DOUBLE_EQ(fromFile().readingPeriod, c.period);
        // Nothing else moved: the stored start station and increment survive.
        EXPECT_EQ(cfg.startStation, 1885.0);
        // The increment passes through its shown text "0.250" and back on each OK without
        // changing.
        EXPECT_EQ(cfg.stationIncrementAuto, 0.25);
    }
}

TEST_F(SetupSurveyDialog, CancelByEscapeOrCLeavesRecordAndFileAlone)
{
    // Both snapshots are taken before the first dialog, so a change made by either way of
    // cancelling shows up in the comparison.
    const std::string before = settingsFileText(cfg);
    const std::string bytes = fileBytes();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_C}) {
        SCOPED_TRACE(key);
        SurveySetupDialog dialog(owner.get(), surveySetupValues(cfg));
        const int result = runAndApply(dialog, [key](QDialog* d) {
            type(d, "99");
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Tab);
            // By now the start station and the reading rate have both been edited, so there is
            // something for the cancel to discard.
            type(d, "7");
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Down); // a list has the focus: "c" is not typed into it
            press(d, key);
        });
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(dialog.okPressed());
        EXPECT_EQ(settingsFileText(cfg), before);
        EXPECT_EQ(cfg.currentStation, 1885.0);
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(SetupSurveyDialog, CWithCtrlOrAltDoesNotCancelButShiftDoes)
{
    SurveySetupDialog dialog(owner.get(), surveySetupValues(cfg));
    // Set while the dialog is running, because it is closed by the time exec() returns. It stays
    // false if the key presses end early.
    bool openAfterCtrlAlt = false;
    const int result = runAndApply(dialog, [&openAfterCtrlAlt](QDialog* d) {
        press(d, Qt::Key_Tab);
        press(d, Qt::Key_Tab);
        press(d, Qt::Key_Tab); // a list has the focus
        // A text field would take the "c" as input, so the test is only meaningful on another
        // control. A failure here leaves just the lambda, and run() then closes the dialog.
        ASSERT_EQ(qobject_cast<QLineEdit*>(focused(d)), nullptr);
        press(d, Qt::Key_C, Qt::ControlModifier); // a copy, not a cancel
        press(d, Qt::Key_C, Qt::AltModifier);
        openAfterCtrlAlt = d->isVisible();
        press(d, Qt::Key_C, Qt::ShiftModifier);
    });
    EXPECT_TRUE(openAfterCtrlAlt);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(dialog.okPressed());
}

TEST_F(SetupSurveyDialog, PlacedATenthDownOverItsOwner)
{
    SurveySetupDialog dialog(owner.get(), surveySetupValues(cfg));
    runAndApply(dialog, [this](QDialog* d) {
        const QRect o = owner->frameGeometry();
        const QRect me = d->frameGeometry();
        EXPECT_NEAR(me.center().x(), o.center().x(), 1);
        // As the y position is a tenth of the height left over, a dialog 360 high over an owner
        // 560 high starts 20 pixels below the owner's top.
        EXPECT_NEAR(me.y(), o.y() + (o.height() - me.height()) * 0.1, 1);
        press(d, Qt::Key_Escape);
    });
}
