// The one entry that applies a dialog's values: each value change lands in the
// record with its rules, gives its change bits, and the settings file is
// written once with exactly the record's text, on every OK.
#include "logging/SettingsChanges.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace z31 {
namespace {

// The Map Display Options dialog's values as it opens on `cfg`, untouched.
MapDisplayValues unchangedMapDisplay(const SurveyConfig& cfg)
{
    // Fields are copied one by one so that a case can edit a single one and expect just that
    // field's change bit.
    MapDisplayValues v;
    v.mapGridType = cfg.mapGridType;
    v.cursorSize = cfg.cursorSize;
    v.positionSize = cfg.positionSize;
    v.cursorColour = cfg.cursorColour;
    v.positionColour = cfg.positionColour;
    v.mapUnits = cfg.mapUnits;
    v.colourMapView = cfg.colourMapView;
    // The size and the two decimals below travel as text, formatted as the dialog shows them. They
    // have to read back to the stored values, or an untouched field would count as a change.
    v.mapSizeText = mapSizeText(cfg.mapSize);
    v.mapSwathIndex = cfg.mapSwathIndex;
    v.gridIntervalText = twoDecimalsText(cfg.gridInterval);
    v.linesAngleText = twoDecimalsText(cfg.linesAngle);
    return v;
}

// One row of the table: apply makes the change and returns its mask, check looks at the record
// afterwards, and mask holds the exact bits expected, so a surplus bit fails as much as a lacking
// one.
struct Case {
    const char* name;
    // The second argument is the same record that the SettingsChanges object edits. It is const
    // here, so a row can take opening values from it but can change it only through apply().
    std::function<int(SettingsChanges&, const SurveyConfig&)> apply;
    std::function<void(const SurveyConfig&)> check;
    int mask;
};

class SettingsChangesTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string fileText() const
    {
        // Binary mode keeps line ends as they are on disk, which the exact comparison with
        // settingsFileText() needs. A file that was not written gives an empty text and fails that
        // comparison.
        std::ifstream in(settings.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Declared before settings, whose initialiser builds its path from this folder; members are
    // initialised in declaration order.
    std::filesystem::path folder = testing::freshTestFolder("z31-settings-changes");
    SettingsFile settings{folder / "Zandor31MK2_230.INI"};
};

TEST_F(SettingsChangesTest, EachChangeIsStoredMaskedAndSavedOnce)
{
    const Case cases[] = {
        {"survey setup: readings rate",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             // Starting from the opening values leaves the rate as the one edit. 2.5 readings per
             // second make a period of 1 / 2.5 = 0.4 s, counted as 4 frames.
             SurveySetupValues v = surveySetupValues(cfg);
             v.readingsPerSecond = "2.5";
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) {
             EXPECT_DOUBLE_EQ(cfg.readingPeriod, 0.4);
             EXPECT_EQ(cfg.framesPerReading, 4);
         },
         CHANGED_SETUP},
        {"survey setup: OK on the opening values",
         [](SettingsChanges& c, const SurveyConfig& cfg) { return c.apply(surveySetupValues(cfg)); },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.surveyMode, 0); }, 0},
        {"system setup: speed units",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             SystemSetupValues v = systemSetupValues(cfg);
             v.speedUnits = 2;
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.speedUnits, 2); }, CHANGED_SETUP},
        {"geometry setup: offsets in feet, swath follows",
         [](SettingsChanges& c, const SurveyConfig&) {
             // Both offsets are typed in feet but stored in metres: 1 becomes 0.3048 and 2 becomes
             // 0.6096.
             return c.apply(GeometrySetupValues{"1", "2", 2});
         },
         [](const SurveyConfig& cfg) {
             EXPECT_EQ(cfg.geometryUnits, 2);
             EXPECT_DOUBLE_EQ(cfg.gpsOffsetX, 0.3048);
             EXPECT_DOUBLE_EQ(cfg.gpsOffsetY, 0.6096);
             // The left edge starts from half the swath, 1.0 / 2 = 0.5, and moves by the X offset
             // to 0.8048. This fails if the offset is stored without working out the swath again.
             EXPECT_DOUBLE_EQ(cfg.swathLeft, 0.5 + 0.3048); // the 1.0 swath shifted by the offset
         },
         CHANGED_SETUP},
        {"GPS port setup: input disabled",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             GpsPortSelections v = gpsPortSelections(cfg);
             v.gpsInput = 0;
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.gpsInput, 0); }, CHANGED_SETUP},
        {"GPS warning mask: dilution",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             GpsMaskSelections v = gpsMaskSelections(cfg);
             v.dilution = "2.5";
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) { EXPECT_DOUBLE_EQ(cfg.gpsMaxDilution, 2.5); }, CHANGED_GPS_MASK},
        {"coordinates units",
         [](SettingsChanges& c, const SurveyConfig&) { return c.apply(CoordinatesUnitsValues{3}); },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.coordinateDisplay, 3); }, CHANGED_COORDINATE_DISPLAY},
        {"audio options: ticks off",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             AudioOptionsValues v = audioOptionsValues(cfg);
             v.audioTicks = false;
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.audioTicks, 0); }, CHANGED_AUDIO_OPTIONS},
        {"map display: a new size, whole part only",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             // The text is cut, not rounded: 12.7 gives 12, where rounding would give 13.
             MapDisplayValues v = unchangedMapDisplay(cfg);
             v.mapSizeText = "12.7";
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.mapSize, 12); }, CHANGED_MAP_SIZE},
        {"map display: position colour and size, folded angle",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             // Three edits in one OK give their three bits joined in one mask. A line at 135
             // degrees has the same direction as one at 135 - 180 = -45, and the folded value is
             // what the record keeps.
             MapDisplayValues v = unchangedMapDisplay(cfg);
             v.positionColour = rgb(0, 255, 0);
             v.positionSize = cfg.positionSize + 1;
             v.linesAngleText = "135";
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) {
             EXPECT_EQ(cfg.positionColour, rgb(0, 255, 0));
             EXPECT_DOUBLE_EQ(cfg.linesAngle, -45.0);
         },
         CHANGED_POSITION_COLOUR | CHANGED_POSITION_SIZE | CHANGED_LINES_ANGLE},
        {"map display: the cursor alone counts for nothing",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             // A mask of 0 means only that no change is reported: the new colour and size are
             // still stored, and the file is still written.
             MapDisplayValues v = unchangedMapDisplay(cfg);
             v.cursorColour = rgb(255, 0, 0);
             v.cursorSize = 4;
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) {
             EXPECT_EQ(cfg.cursorColour, rgb(255, 0, 0));
             // The pixel size is derived from cursorSize, so it has to be brought up to date even
             // though the cursor raises no change bit.
             EXPECT_EQ(cfg.cursorOuterPixels, 15);
         },
         0},
        {"profile display: a thickness",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             ProfileDisplayValues v = profileDisplayValues(cfg);
             v.thickness[1] = 4;
             return c.apply(v);
         },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.profileThickness[1], 4); }, CHANGED_PROFILE_DISPLAY},
        {"readings scales: the conductivity map's scale, inverted and repaired",
         [](SettingsChanges& c, const SurveyConfig&) {
             // The maximum of 5 lies below the minimum of 10. The minimum is kept and the maximum
             // becomes 10 + 100 = 110. The inphase texts equal the range set in the loop below, so
             // both bits come from the conductivity scale.
             return c.apply(ReadingScalesValues{{"10", "5", "-50.0", "50.0"}});
         },
         [](const SurveyConfig& cfg) {
             EXPECT_EQ(cfg.conductivityMin, 10.0);
             EXPECT_EQ(cfg.conductivityMax, 110.0);
         },
         CHANGED_READING_SCALES | CHANGED_COLOUR_SCALE},
        {"readings scales: the inphase scale while the conductivity map shows",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             // The conductivity texts are formatted from the record and so change nothing. Only
             // the inphase range moves, from -50..50 to -5..5, and as that is not the scale on
             // show, CHANGED_COLOUR_SCALE stays out of the mask.
             return c.apply(ReadingScalesValues{
                 {formatFixed(cfg.conductivityMin, 1), formatFixed(cfg.conductivityMax, 1), "-5", "5"}});
         },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.inphaseMax, 5.0); }, CHANGED_READING_SCALES},
        {"speed bar: a scale of 0 keeps the one in force, units change",
         [](SettingsChanges& c, const SurveyConfig&) {
             // The scale of 0 is refused without refusing the rest of the dialog: the units still
             // change, and they alone raise the bit.
             return c.apply(SpeedScaleValues{"0", 3});
         },
         [](const SurveyConfig& cfg) {
             EXPECT_EQ(cfg.speedBarMax, 5.0);
             EXPECT_EQ(cfg.speedUnits, 3);
         },
         CHANGED_SPEED_BAR},
        {"speed bar: not a number, same units",
         [](SettingsChanges& c, const SurveyConfig& cfg) {
             // Text that is no number leaves the scale at 5.0, and with the same units nothing is
             // left to report.
             return c.apply(SpeedScaleValues{"abc", cfg.speedUnits});
         },
         [](const SurveyConfig& cfg) { EXPECT_EQ(cfg.speedBarMax, 5.0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with no file and a fresh record, so neither an earlier row's text nor
        // its values can make this one pass.
        std::filesystem::remove(settings.path());
        SurveyConfig cfg;
        // Set here rather than left at the defaults, because the readings scales rows rely on an
        // inphase range of -50..50.
        cfg.inphaseMin = -50.0;
        cfg.inphaseMax = 50.0;
        SettingsChanges changes(cfg, settings);
        // The mask is compared whole, and apply has to run before check, which reads the record it
        // leaves behind.
        EXPECT_EQ(c.apply(changes, cfg), c.mask);
        c.check(cfg);
        // One write is expected on each row, including those whose mask is 0. The counter also
        // catches a dialog that saves once per changed field, which the file's text alone would
        // not show.
        EXPECT_EQ(changes.writes(), 1);
        // The expected text is built from the record after the change, so a file written before
        // the last field was stored would differ.
        EXPECT_EQ(fileText(), settingsFileText(cfg));
    }
}

TEST_F(SettingsChangesTest, TheFileIsTheOneTheProgramWritesAtStartUp)
{
    // A file written by a settings change reads back into the same record.
    SurveyConfig cfg;
    SettingsChanges changes(cfg, settings);
    SurveySetupValues v = surveySetupValues(cfg);
    v.surveyLine = "LINE-7";
    changes.apply(v);
    // A second record on its defaults: the line name can only have come from the file.
    SurveyConfig read;
    ASSERT_TRUE(settings.read(read));
    EXPECT_EQ(read.surveyLine, "LINE-7");
    // Comparing the full texts covers the other stored fields as well, not just the edited one.
    EXPECT_EQ(settingsFileText(read), settingsFileText(cfg));
}

} // namespace
} // namespace z31
