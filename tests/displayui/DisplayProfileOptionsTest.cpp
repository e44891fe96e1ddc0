// "Setup Display Options" driven by keys: curve colours from the chooser with
// the custom colours kept over the run, thicknesses and the grid choice stored
// on OK (by the settings change the program applies the values with), the
// live choices shown in the dialog only and dropped on Cancel (Escape or C).
#include "map/ui/ProfileDisplayDialog.h"

#include "logging/SettingsChanges.h"

#include "map/ui/ProfileColourButton.h"

#include "DisplayDialogSupport.h"
#include "ScriptedColourPicker.h"

#include <QComboBox>
#include <QLabel>

namespace z31::test {
namespace {

// Runs the profile dialog by keys against a scripted colour chooser and compares three places: the
// values the open dialog holds, the configuration in memory, and the settings file. The dialog
// works on values taken from cfg when it is opened, and only an accepted result is applied to cfg
// and saved. The custom colours live in the fixture, so edits made in one chooser call are there
// for the next. Counting the hook's calls shows when the program would be told of a changed
// profile.
class DisplayProfileOptions : public DisplayDialogTest {
protected:
    std::unique_ptr<ProfileDisplayDialog> open()
    {
        // The values are taken from cfg here, so a test that needs other starting values must set
        // them in cfg before calling open().
        auto d = std::make_unique<ProfileDisplayDialog>(owner.get(), profileDisplayValues(cfg), picker, custom);
        d->setProfileChangedHook([this] { ++remade; });
        return d;
    }

    // run(), then the program's road for the answer: OK's values applied and
    // saved by the settings change.
    int runAndApply(ProfileDisplayDialog& d, std::function<void(QDialog*)> drive)
    {
        const int result = run(d, std::move(drive));
        // After Cancel nothing is applied, so cfg keeps its values and no settings file appears.
        if (result == QDialog::Accepted)
            SettingsChanges(cfg, *settings).apply(d.values());
        return result;
    }

    // The choices of the open dialog.
    static ProfileDisplayValues shownBy(QDialog* dlg) { return static_cast<ProfileDisplayDialog*>(dlg)->values(); }

    ScriptedColourPicker picker;
    CustomColours custom{};
    int remade = 0;
};

TEST_F(DisplayProfileOptions, ChosenColoursThicknessAndGridStoredOnEnter)
{
    custom.fill(rgb(7, 7, 7));
    // Answers are taken in call order: the first goes to colour0, the empty one cancels the
    // chooser opened for colour2.
    picker.answers = {rgb(10, 20, 30), std::nullopt};
    // The scripted picker records a call before making this edit, so the first call still shows 7,
    // 7, 7 in slot 0 and the second is the first to show 99, 98, 97.
    picker.editFirstCustom = rgb(99, 98, 97);
    auto d = open();
    EXPECT_EQ(d->objectName(), QStringLiteral("DISPLAYSETUP31"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Setup Display Options"));
    const int result = runAndApply(*d, [this](QDialog* dlg) {
        saveScreenshot(dlg, "DISPLAYSETUP31");
        QStringList labels;
        for (QLabel* l : dlg->findChildren<QLabel*>())
            labels << l->text();
        for (const char* t : {"Conductivity/Vertical", "Conductivity/Horizontal", "Inphase/Vertical",
                              "Inphase/Horizontal", "Color (click to change)", "Thickness",
                              "Display Grid Lines for:", "(Grid Lines selection affects only display)"})
            EXPECT_TRUE(labels.contains(QString::fromLatin1(t))) << t;
        EXPECT_EQ(child<QComboBox>(dlg, "thickness0")->currentText(), QStringLiteral("3 pixels"));
        EXPECT_EQ(child<QComboBox>(dlg, "thickness1")->currentText(), QStringLiteral("2 pixels"));

        focus(dlg, "colour0");
        key(dlg, Qt::Key_Space);
        EXPECT_EQ(shownBy(dlg).colours[0], rgb(10, 20, 30)); // shown at once
        focus(dlg, "colour2");
        key(dlg, Qt::Key_Space); // cancelled: red stays
        focus(dlg, "thickness1");
        // Each Down moves one entry: from 2 pixels to 3, then to 4.
        key(dlg, Qt::Key_Down);
        key(dlg, Qt::Key_Down);
        EXPECT_EQ(shownBy(dlg).thickness[1], 4);
        focus(dlg, "gridLinesFor");
        key(dlg, Qt::Key_Down);
        EXPECT_EQ(cfg.gridLinesFor, 0); // taken on OK
        key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    // One call for the whole accepted dialog, although a colour and a thickness were changed on
    // the way.
    EXPECT_EQ(remade, 1);
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_EQ(picker.calls[0].initial, rgb(0, 0, 255));
    EXPECT_EQ(picker.calls[0].custom[5], rgb(7, 7, 7)); // the kept set is offered
    EXPECT_EQ(picker.calls[1].initial, rgb(255, 0, 0));
    EXPECT_EQ(picker.calls[1].custom[0], rgb(99, 98, 97)); // ... and carries the edits on
    EXPECT_EQ(custom[0], rgb(99, 98, 97));
    EXPECT_EQ(cfg.profileColour[0], rgb(10, 20, 30));
    EXPECT_EQ(cfg.profileColour[2], rgb(255, 0, 0));
    EXPECT_EQ(cfg.gridLinesFor, 1);

    SurveyConfig stored;
    ASSERT_TRUE(readBack(stored));
    EXPECT_EQ(stored.profileColour[0], rgb(10, 20, 30));
    EXPECT_EQ(stored.profileColour[2], rgb(255, 0, 0));
    EXPECT_EQ(stored.profileThickness[1], 4);
    EXPECT_EQ(stored.gridLinesFor, 1);
}

TEST_F(DisplayProfileOptions, EscapeAndTheLetterCPutTheCurvesBack)
{
    // cfg is not reset between the two rounds, so comparing with this copy also shows that the
    // first Cancel left nothing behind for the second.
    const SurveyConfig before = cfg;
    for (const bool byLetter : {false, true}) {
        // The picker removes an answer as it gives it, so the script is filled again for each
        // round.
        picker.answers = {rgb(1, 1, 1)};
        auto d = open();
        const int result = runAndApply(*d, [this, byLetter](QDialog* dlg) {
            focus(dlg, "colour3");
            key(dlg, Qt::Key_Space);
            focus(dlg, "thickness3");
            key(dlg, Qt::Key_Up);
            EXPECT_EQ(shownBy(dlg).colours[3], rgb(1, 1, 1));
            EXPECT_EQ(shownBy(dlg).thickness[3], 1);
            focus(dlg, "gridLinesFor");
            key(dlg, Qt::Key_Down);
            // The focus is on the gridLinesFor list at this point, so the letter has to cancel the
            // dialog even when a list would otherwise use it to search its entries.
            if (byLetter)
                key(dlg, Qt::Key_C);
            else
                key(dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(result, 0) << byLetter;
        EXPECT_EQ(remade, 0);
        EXPECT_EQ(cfg.profileColour, before.profileColour);
        EXPECT_EQ(cfg.profileThickness, before.profileThickness);
        EXPECT_EQ(cfg.gridLinesFor, 0);
        SurveyConfig stored;
        EXPECT_FALSE(readBack(stored)) << "Cancel wrote the settings file";
    }
}

TEST_F(DisplayProfileOptions, ColourButtonDrawsTheCurveLine)
{
    cfg.profileColour[1] = rgb(0, 128, 0);
    auto d = open();
    runAndApply(*d, [this](QDialog* dlg) {
        auto* button = child<ProfileColourButton>(dlg, "colour1");
        ASSERT_NE(button, nullptr);
        QImage image = button->render();
        EXPECT_EQ(image.pixel(20, 10), qRgb(0, 128, 0));
        // Row 10 lies on the line and row 13 must already be background, which bounds the
        // thickness from below the line.
        EXPECT_EQ(image.pixel(20, 10 + 3), qRgb(255, 255, 255)); // 2 pixels thick: not 3 below
        focus(dlg, "thickness1");
        key(dlg, Qt::Key_Down); // 3 pixels
        // The earlier image is a finished picture and does not follow the dialog, so the button is
        // rendered again after the thickness changes.
        image = button->render();
        EXPECT_EQ(shownBy(dlg).thickness[1], 3);
        EXPECT_EQ(image.pixel(20, 11), qRgb(0, 128, 0));
        key(dlg, Qt::Key_Escape);
    });
}

} // namespace
} // namespace z31::test
