// The GPS Port Setup (wide and narrow), GPS Warning Mask and Coordinates
// Display Units dialogs, driven by keys: labels and enabling per NMEA data
// kind, what OK stores and saves, and that Cancel changes nothing.
#include "GpsUiTestSupport.h"

#include "gps/ui/CoordinatesUnitsDialog.h"
#include "gps/ui/GpsMaskDialog.h"
#include "gps/ui/GpsPortSetupDialog.h"
#include "logging/SettingsChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace z31;
using namespace z31::test;

namespace {

// EXPECT_NE records a missing widget by name but does not end the test, so the null pointer still
// comes back. A caller that goes on to use the pointer needs the name to exist in this form of the
// dialog.
template <class T>
T* child(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A missing label is reported by child() and then read as an empty text, so the caller's
// comparison fails too instead of dereferencing null.
QString labelText(QWidget* dialog, const char* name)
{
    QLabel* l = child<QLabel>(dialog, name);
    return l ? l->text() : QString();
}

// Each step is a full press and release sent straight to the widget, so a list moves one row per
// click and updates the dialog at every row on the way.
void press(QWidget* w, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(w, key);
}

// Every test gets a new fixture, so cfg starts from its defaults and the settings file does not
// exist until an accepted dialog is applied. The tests lean on both: they name defaults such as 5
// satellites, and use written() to prove that nothing was saved.
class GpsDialogs : public ::testing::Test {
protected:
    // The dialogs take this window as their parent, and the units dialog is placed relative to its
    // frame, so it has to be sized and on screen before one opens.
    void SetUp() override
    {
        owner.resize(1280, 762);
        owner.show();
    }
    // runModal(), then what the program does with the answer: OK's values go
    // to the settings change, which stores and saves them.
    template <class Dialog>
    int runAndApply(Dialog& dialog, std::function<void(QWidget*)> action)
    {
        // exec() blocks inside runModal(), so the action has finished by the time this returns.
        // That is why actions may capture locals of the test by reference.
        const int result = runModal(dialog, std::move(action));
        // Only an accepted dialog reaches the settings. Accepted is 1 and Rejected is 0, the
        // numbers the tests compare the result with.
        if (result == QDialog::Accepted)
            SettingsChanges(cfg, settings.file).apply(dialog.values());
        return result;
    }

    // Members are initialised in the order they are declared, and a QWidget cannot be built
    // without a QApplication. This line must therefore stay above owner.
    bool applicationMade = (ensureApplication(), true); // before any widget
    QWidget owner;
    SettingsFixture settings{"gpsui-dialogs"};
    SurveyConfig cfg;
};

// The stored kind is the position in the list, so the keys can be followed as numbers: 4 up three
// is 1, down three is 4 again, and down three more is 7, the value expected in the settings.
TEST_F(GpsDialogs, PortSetupFollowsTheKindAndStoresEverySelection)
{
    cfg.nmeaData = 4; // LLQ: "Quality [m]" when the dialog opens
    // The last argument picks the form: false gives the wide GPSINPUT with the SLAM box, true the
    // narrow one.
    GpsPortSetupDialog dialog(&owner, gpsPortSelections(cfg), false);
    const int result = runAndApply(dialog, [](QWidget* d) {
        EXPECT_EQ(d->objectName(), "GPSINPUT");
        EXPECT_EQ(d->windowTitle(), "GPS Port Setup");
        EXPECT_EQ(labelText(d, "dilutionLabel"), "Quality [m]");
        auto* kind = child<QComboBox>(d, "nmeaData");
        auto* slam = child<QCheckBox>(d, "pseudoGgaSlam");
        auto* units = child<QComboBox>(d, "rtsUnits");
        // Inside a lambda ASSERT_TRUE leaves only the lambda. The dialog then stays open until the
        // watchdog of runModal() rejects it, and the test goes on after the call.
        ASSERT_TRUE(kind && slam && units);
        EXPECT_FALSE(slam->isEnabled());
        EXPECT_FALSE(units->isEnabled());
        // One entry per port from COM1 to COM99. The setting holds the zero-based position, so
        // COM8 is stored as 7.
        EXPECT_EQ(child<QComboBox>(d, "gpsPort")->count(), 99);

        kind->setFocus();
        press(kind, Qt::Key_Up, 3);   // "GGA"
        press(kind, Qt::Key_Down, 3); // back to LLQ: now spelt without the space
        EXPECT_EQ(labelText(d, "dilutionLabel"), "Quality[m]");
        press(kind, Qt::Key_Down, 3); // "RTS pseudo-GGA"
        EXPECT_EQ(kind->currentText(), "RTS pseudo-GGA");
        EXPECT_TRUE(slam->isEnabled());
        EXPECT_TRUE(units->isEnabled());
        EXPECT_TRUE(child<QLabel>(d, "rtsUnitsLabel")->isEnabled());
        // This kind has no use for the mask, so its four labels read "N/A", and the warning list
        // and dilution field checked below are disabled with them.
        for (const char* label : {"warningLabel", "qualityLabel", "satellitesLabel", "dilutionLabel"})
            EXPECT_EQ(labelText(d, label), "N/A") << label;
        EXPECT_FALSE(child<QComboBox>(d, "warning")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "dilution")->isEnabled());
        saveScreenshot(d, "GPSINPUT");

        slam->setFocus();
        QTest::keyClick(slam, Qt::Key_Space);
        units->setFocus();
        press(units, Qt::Key_Down); // "US Survey Feet"
        auto* port = child<QComboBox>(d, "gpsPort");
        port->setFocus();
        press(port, Qt::Key_Down, 2); // COM6 -> COM8
        auto* baud = child<QComboBox>(d, "baudRate");
        baud->setFocus();
        // End goes to the last entry. The setting keeps its position, 5, and not the rate.
        press(baud, Qt::Key_End); // "115200"
        // Return goes to the dialog itself and not to a control, and acts as OK.
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(cfg.gpsInput, 1); // the logging window shows its map
    // The same checks run on the configuration in memory and on one read back from the file, so a
    // value that is applied but not saved, or the reverse, is caught.
    for (const SurveyConfig& c : {cfg, settings.readBack()}) {
        EXPECT_EQ(c.nmeaData, 7);
        EXPECT_EQ(c.pseudoGgaSlam, 1);
        EXPECT_EQ(c.rtsUnits, 1);
        EXPECT_EQ(c.gpsPort, 7);
        EXPECT_EQ(c.gpsBaudIndex, 5);
        EXPECT_EQ(c.gpsMinSatellites, 5); // untouched, but stored through its list
        // The field was disabled for this kind, yet its number is still stored unchanged.
        EXPECT_DOUBLE_EQ(c.gpsMaxDilution, 4.0);
    }
}

// Covers the fields that the RTS kind disables, using the default kind, where they can be edited.
TEST_F(GpsDialogs, PortSetupMaskFieldsAndGpsDisabled)
{
    GpsPortSetupDialog dialog(&owner, gpsPortSelections(cfg), false);
    const int result = runAndApply(dialog, [](QWidget* d) {
        EXPECT_EQ(labelText(d, "dilutionLabel"), "HDOP"); // default kind GGA
        auto* input = child<QComboBox>(d, "gpsInput");
        input->setFocus();
        press(input, Qt::Key_Up); // "Disabled"
        auto* sats = child<QComboBox>(d, "satellites");
        sats->setFocus();
        // The list starts at 3, so this moves from position 2 to 4. What gets saved is the number
        // shown, 7, and not the position.
        press(sats, Qt::Key_Down, 2); // 5 -> 7
        auto* dilution = child<QLineEdit>(d, "dilution");
        dilution->setFocus();
        dilution->selectAll();
        QTest::keyClicks(dilution, "2.5c"); // a "c" in a text field is just a letter
        // On a list the same letter would have cancelled the dialog; here it must still be open,
        // and the text "2.5c" must be read as 2.5.
        EXPECT_TRUE(d->isVisible());
        auto* audio = child<QCheckBox>(d, "audioWarning");
        audio->setFocus();
        QTest::keyClick(audio, Qt::Key_Space);
        // A line edit does not consume Return, so the key passes on to the dialog and accepts it.
        QTest::keyClick(dilution, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_NE(cfg.gpsInput, 1); // the logging window has no map
    const SurveyConfig saved = settings.readBack();
    EXPECT_EQ(saved.gpsInput, 0);
    EXPECT_EQ(saved.gpsMinSatellites, 7);
    EXPECT_DOUBLE_EQ(saved.gpsMaxDilution, 2.5);
    EXPECT_EQ(saved.gpsAudioWarning, 0);
}

// Both ways out are tried after real edits, so a dialog that wrote to the settings while being
// edited would be caught.
TEST_F(GpsDialogs, CancelByEscapeOrLetterChangesNothing)
{
    const SurveyConfig before = cfg;
    for (bool letter : {false, true}) {
        SCOPED_TRACE(letter ? "letter c" : "Escape");
        GpsPortSetupDialog dialog(&owner, gpsPortSelections(cfg), false);
        const int result = runAndApply(dialog, [letter](QWidget* d) {
            auto* kind = child<QComboBox>(d, "nmeaData");
            kind->setFocus();
            press(kind, Qt::Key_End);
            auto* dilution = child<QLineEdit>(d, "dilution");
            dilution->selectAll();
            QTest::keyClicks(dilution, "9");
            // On a list the letter cancels (it does not search the list).
            QTest::keyClick(letter ? static_cast<QWidget*>(kind) : d, letter ? Qt::Key_C : Qt::Key_Escape);
        });
        EXPECT_EQ(result, 0);
    }
    // Comparing the complete file text covers every setting the file holds, not just the two
    // edited here. The check after it makes sure that no file was written, not even one with the
    // same content.
    EXPECT_EQ(settingsFileText(cfg), settingsFileText(before));
    EXPECT_FALSE(settings.written());
}

// The SLAM setting starts at 1 so that the 0 expected at the end can only come from OK on a form
// without the box.
TEST_F(GpsDialogs, NarrowFormHasNoSlamBoxAndStoresItOff)
{
    cfg.nmeaData = 7;
    cfg.pseudoGgaSlam = 1;
    GpsPortSetupDialog dialog(&owner, gpsPortSelections(cfg), true);
    const int result = runAndApply(dialog, [](QWidget* d) {
        EXPECT_EQ(d->objectName(), "GPSINPUTNARROW");
        EXPECT_EQ(d->windowTitle(), "GPS Port Setup");
        // Calls findChild() directly because child() would report the absent box as a failure.
        EXPECT_EQ(d->findChild<QCheckBox*>("pseudoGgaSlam"), nullptr);
        EXPECT_TRUE(child<QComboBox>(d, "rtsUnits")->isEnabled());
        EXPECT_LT(d->width(), 600);
        saveScreenshot(d, "GPSINPUTNARROW");
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(cfg.pseudoGgaSlam, 0);
    EXPECT_EQ(settings.readBack().pseudoGgaSlam, 0);
}

// Unlike the port setup, this dialog changes only its labels: for kind 5 all four read "N/A" while
// the controls stay enabled. The dilution label also has its own spelling, "Quality (m)" against
// "Quality [m]" there.
TEST_F(GpsDialogs, MaskDialogLabelsPerKindControlsStayEnabled)
{
    struct Case {
        int kind;
        const char* warning;
        const char* dilution;
    } cases[] = {{4, "Warning", "Quality (m)"}, {5, "N/A", "N/A"}, {0, "Warning", "PDOP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        cfg.nmeaData = c.kind;
        // The kind is passed in beside the selections, so each case builds a new dialog.
        GpsMaskDialog dialog(&owner, cfg.nmeaData, gpsMaskSelections(cfg));
        runAndApply(dialog, [&c](QWidget* d) {
            EXPECT_EQ(d->objectName(), "GPSMASK");
            EXPECT_EQ(d->windowTitle(), "GPS Warning Mask");
            EXPECT_EQ(labelText(d, "warningLabel"), c.warning);
            EXPECT_EQ(labelText(d, "qualityLabel"), c.kind == 5 ? "N/A" : "Quality");
            EXPECT_EQ(labelText(d, "satellitesLabel"), c.kind == 5 ? "N/A" : "Satellites");
            EXPECT_EQ(labelText(d, "dilutionLabel"), c.dilution);
            for (const char* name : {"warning", "quality", "satellites"})
                EXPECT_TRUE(child<QComboBox>(d, name)->isEnabled()) << name;
            EXPECT_TRUE(child<QLineEdit>(d, "dilution")->isEnabled());
            if (c.kind == 4)
                saveScreenshot(d, "GPSMASK");
            QTest::keyClick(d, Qt::Key_Escape);
        });
    }
    EXPECT_FALSE(settings.written());
}

// Two lists are stored in different ways: quality by position, so "RTK 5" is saved as 4, and
// satellites by the number shown, so "3" is saved as 3.
TEST_F(GpsDialogs, MaskDialogStoresAndSaves)
{
    GpsMaskDialog dialog(&owner, cfg.nmeaData, gpsMaskSelections(cfg));
    const int result = runAndApply(dialog, [](QWidget* d) {
        auto* warning = child<QComboBox>(d, "warning");
        warning->setFocus();
        press(warning, Qt::Key_Up); // "Disabled"
        auto* quality = child<QComboBox>(d, "quality");
        quality->setFocus();
        press(quality, Qt::Key_End); // "RTK 5"
        auto* sats = child<QComboBox>(d, "satellites");
        sats->setFocus();
        press(sats, Qt::Key_Home); // "3"
        auto* dilution = child<QLineEdit>(d, "dilution");
        dilution->setFocus();
        dilution->selectAll();
        QTest::keyClicks(dilution, "abc");
        QTest::keyClick(dilution, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    const SurveyConfig saved = settings.readBack();
    EXPECT_EQ(saved.gpsMaskEnabled, 0);
    EXPECT_EQ(saved.gpsMinQuality, 4);
    EXPECT_EQ(saved.gpsMinSatellites, 3);
    EXPECT_DOUBLE_EQ(saved.gpsMaxDilution, 0.0); // not a number reads as 0
}

TEST_F(GpsDialogs, MaskCommandWithoutGpsShowsTheInformation)
{
    cfg.gpsInput = 0;
    // The callback is registered first and runs later, while the command below is blocked in its
    // message box. Both sides share the string through the pointer.
    auto seen = std::make_shared<QString>();
    whenModal([seen](QWidget* m) {
        *seen = m->objectName() + "|" + m->windowTitle() + "|" + m->findChild<QLabel*>()->text();
        QTest::keyClick(m, Qt::Key_Return);
    });
    // An empty result means there are no selections to apply.
    EXPECT_FALSE(openGpsMaskCommand(&owner, cfg).has_value());
    EXPECT_EQ(*seen, "MESSAGEOK|INFORMATION|Option avaiable only when GPS is enabled");
    EXPECT_FALSE(settings.written());
}

// Grid kinds offer three units and store the position plus one: "feet" is at position 1 and is
// saved as 2.
TEST_F(GpsDialogs, CoordinatesUnitsOfGridKindsStoreIndexPlusOne)
{
    cfg.nmeaData = 3; // LLK
    cfg.coordinateDisplay = 0;
    CoordinatesUnitsDialog dialog(&owner, cfg.nmeaData, {cfg.coordinateDisplay});
    const int result = runAndApply(dialog, [&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "COORDINATESUNITS");
        EXPECT_EQ(d->windowTitle(), "Set Coordinates Display Units");
        auto* units = child<QComboBox>(d, "coordinatesUnits");
        ASSERT_EQ(units->count(), 3);
        EXPECT_EQ(units->currentText(), "meters"); // stored 0 shown as the first grid unit
        // One tenth of the free height below the owner's top.
        const QRect o = owner.frameGeometry();
        // The product is cut to a whole number. With an owner frame 762 high and a dialog 162
        // high, 600 is free and the dialog sits 60 below the owner's top.
        EXPECT_EQ(d->frameGeometry().y(), o.y() + int((o.height() - d->frameGeometry().height()) * 0.1));
        units->setFocus();
        press(units, Qt::Key_Down); // "feet"
        saveScreenshot(d, "COORDINATESUNITS");
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(cfg.coordinateDisplay, 2);
    EXPECT_EQ(settings.readBack().coordinateDisplay, 2);
}

// Latitude and longitude kinds have four entries, with the geodetic one first. Home moves away
// from the stored choice before the cancel, so a value that leaked out would no longer be 3. The
// letter is sent with Shift to show that a capital cancels as well.
TEST_F(GpsDialogs, CoordinatesUnitsOfLatLonKindsAndCancelByLetter)
{
    cfg.nmeaData = 1;
    cfg.coordinateDisplay = 3;
    CoordinatesUnitsDialog dialog(&owner, cfg.nmeaData, {cfg.coordinateDisplay});
    const int result = runAndApply(dialog, [](QWidget* d) {
        auto* units = child<QComboBox>(d, "coordinatesUnits");
        ASSERT_EQ(units->count(), 4);
        EXPECT_EQ(units->itemText(0), "Geodetic Lat/Lon");
        EXPECT_EQ(units->currentText(), "UTM US Feet");
        press(units, Qt::Key_Home);
        QTest::keyClick(units, Qt::Key_C, Qt::ShiftModifier);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cfg.coordinateDisplay, 3);
    EXPECT_FALSE(settings.written());
}

} // namespace
