// Labels, enabling and stored values of the GPS port, mask and coordinates
// units dialogs for every NMEA data kind.
#include "config/SurveyConfig.h"
#include "gps/GpsPortSetupRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace z31;

namespace {

// One expected dialog state per data kind. The last three members are the dilution label in the
// three label styles, which have to be kept apart because their spelling differs for kind 4.
struct KindRow {
    int kind;
    bool mask;
    bool rts;
    const char* opening;
    const char* changed;
    const char* maskDialog;
};

// Mask and RTS controls are independent flags: kind 7 has RTS only, kinds 5 and 8 have neither.
// Kinds outside 0 to 8 keep the mask controls enabled but have no dilution name, so their label is
// N/A in each style.
const KindRow KIND_ROWS[] = {
    {0, true, false, "PDOP", "PDOP", "PDOP"},
    {1, true, false, "HDOP", "HDOP", "HDOP"},
    {2, true, false, "PDOP", "PDOP", "PDOP"},
    {3, true, false, "GDOP", "GDOP", "GDOP"},
    {4, true, false, "Quality [m]", "Quality[m]", "Quality (m)"},
    {5, false, false, "N/A", "N/A", "N/A"},
    {6, true, false, "DOP", "DOP", "DOP"},
    {7, false, true, "N/A", "N/A", "N/A"},
    {8, false, false, "N/A", "N/A", "N/A"},
    {9, true, false, "N/A", "N/A", "N/A"}, // a stored kind outside the list
    {-1, true, false, "N/A", "N/A", "N/A"},
};

TEST(GpsPortSetupRules, LabelsAndEnablingPerKind)
{
    for (const KindRow& row : KIND_ROWS) {
        SCOPED_TRACE("kind " + std::to_string(row.kind));
        const GpsKindView v = gpsKindView(row.kind, DilutionLabelStyle::SetupOpening);
        // One mask flag drives the three captions and the enabling together, so a caption can't
        // read N/A while its control is usable.
        EXPECT_EQ(v.warningLabel, row.mask ? "Warning" : "N/A");
        EXPECT_EQ(v.qualityLabel, row.mask ? "Quality" : "N/A");
        EXPECT_EQ(v.satellitesLabel, row.mask ? "Satellites" : "N/A");
        EXPECT_EQ(v.maskControlsEnabled, row.mask);
        EXPECT_EQ(v.rtsControlsEnabled, row.rts);
        EXPECT_EQ(v.dilutionLabel, row.opening);
        EXPECT_EQ(gpsKindView(row.kind, DilutionLabelStyle::SetupChanged).dilutionLabel, row.changed);
        EXPECT_EQ(gpsKindView(row.kind, DilutionLabelStyle::MaskDialog).dilutionLabel, row.maskDialog);
    }
}

TEST(GpsPortSetupRules, DilutionTextReadsLikeStrtodWithJunkAsZero)
{
    // Parsing takes the leading number and ignores the rest, so "3.5x" gives 3.5. The words "nan"
    // and "inf" are valid input to strtod but must give 0 here, which keeps a non-finite limit out
    // of the settings.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"4.0", 4.0},
        {" 2.5", 2.5},
        {"3.5x", 3.5},
        {"abc", 0.0},
        {"", 0.0},
        {"-1", -1.0},
        {"nan", 0.0},
        {"inf", 0.0},
        // Only 31 characters are read back: the digit after them is lost.
        {"0000000000000000000000000000001", 1.0},
        {"00000000000000000000000000000009", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dilutionFromFieldText(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(dilutionFieldText(4.0), "4.0");
}

TEST(GpsPortSetupRules, PortSelectionsRoundTripAndStore)
{
    SurveyConfig cfg;
    cfg.gpsMinSatellites = 7;
    GpsPortSelections s = gpsPortSelections(cfg);
    // The list starts at 3 satellites, so the index is the count minus 3: 7 is shown at index 4,
    // and index 9 below is stored as 12.
    EXPECT_EQ(s.satellitesIndex, 4);
    EXPECT_EQ(s.dilution, "4.0");

    // Nearly every selection is changed from what was loaded, so a member that
    // applyGpsPortSelections forgot to copy would show up in the checks that follow.
    s.gpsInput = 1;
    s.nmeaData = 7;
    s.gpsPort = 10;
    s.baudIndex = 5;
    s.dataBitsIndex = 0;
    s.parityIndex = 2;
    s.stopBitsIndex = 1;
    s.rtsUnits = 1;
    s.pseudoGgaSlam = true;
    s.maskEnabled = 0;
    s.minQuality = 3;
    s.satellitesIndex = 9;
    s.dilution = "2.5";
    s.audioWarning = false;
    // The result tells whether GPS input is on, here because gpsInput is 1. The last argument
    // selects the narrow form, which changes how the SLAM choice is stored.
    EXPECT_TRUE(applyGpsPortSelections(cfg, s, false));
    EXPECT_EQ(cfg.nmeaData, 7);
    EXPECT_EQ(cfg.gpsPort, 10);
    EXPECT_EQ(cfg.gpsBaudIndex, 5);
    EXPECT_EQ(cfg.gpsDataBitsIndex, 0);
    EXPECT_EQ(cfg.gpsParityIndex, 2);
    EXPECT_EQ(cfg.gpsStopBitsIndex, 1);
    EXPECT_EQ(cfg.rtsUnits, 1);
    EXPECT_EQ(cfg.pseudoGgaSlam, 1);
    EXPECT_EQ(cfg.gpsMaskEnabled, 0);
    EXPECT_EQ(cfg.gpsMinQuality, 3);
    EXPECT_EQ(cfg.gpsMinSatellites, 12);
    EXPECT_DOUBLE_EQ(cfg.gpsMaxDilution, 2.5);
    EXPECT_EQ(cfg.gpsAudioWarning, 0);

    // The narrow form has no SLAM box: OK there always stores it off.
    EXPECT_TRUE(applyGpsPortSelections(cfg, s, true));
    // The selection still holds true at this point, so the 0 comes from the form type and not from
    // the box.
    EXPECT_EQ(cfg.pseudoGgaSlam, 0);

    // GPS input disabled: the map is not shown.
    s.gpsInput = 0;
    // The settings are stored even when the result is false, as the next check on gpsInput shows.
    EXPECT_FALSE(applyGpsPortSelections(cfg, s, false));
    EXPECT_EQ(cfg.gpsInput, 0);
}

TEST(GpsPortSetupRules, ListsWithoutSelectionKeepTheStoredValues)
{
    // Indexes outside their lists come from a hand-edited settings file; the
    // dialog shows no selection and OK must not turn that into -1 or 2.
    SurveyConfig cfg;
    // A count of 40 would need index 37, and baud index 17 is beyond the baud list. Both stand for
    // values that the dialog cannot show as a selection.
    cfg.gpsMinSatellites = 40;
    cfg.gpsBaudIndex = 17;
    GpsPortSelections s = gpsPortSelections(cfg);
    // An index of -1 means that nothing is selected. Converted like a normal index it would store
    // -1 + 3 = 2 satellites, so it has to be skipped.
    s.satellitesIndex = -1;
    s.baudIndex = -1;
    applyGpsPortSelections(cfg, s, false);
    EXPECT_EQ(cfg.gpsMinSatellites, 40);
    EXPECT_EQ(cfg.gpsBaudIndex, 17);
}

TEST(GpsPortSetupRules, MaskSelectionsStore)
{
    SurveyConfig cfg;
    GpsMaskSelections m = gpsMaskSelections(cfg);
    EXPECT_EQ(m.satellitesIndex, 2); // default 5 satellites
    m.maskEnabled = 0;
    m.minQuality = 4;
    m.satellitesIndex = 0;
    // Text that is not a number goes through the same rule as in the port dialog and is stored as
    // 0.0.
    m.dilution = "x";
    m.audioWarning = false;
    applyGpsMaskSelections(cfg, m);
    EXPECT_EQ(cfg.gpsMaskEnabled, 0);
    EXPECT_EQ(cfg.gpsMinQuality, 4);
    EXPECT_EQ(cfg.gpsMinSatellites, 3);
    EXPECT_DOUBLE_EQ(cfg.gpsMaxDilution, 0.0);
    EXPECT_EQ(cfg.gpsAudioWarning, 0);
}

TEST(GpsPortSetupRules, CoordinatesUnitsPerKind)
{
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Kinds 3, 4 and 7 have no geodetic entry in their list. It has three entries instead of
        // four, and its indexes lie one below the stored values.
        const bool grid = kind == 3 || kind == 4 || kind == 7;
        const ListTexts list = coordinatesUnitsTexts(kind);
        ASSERT_EQ(list.size(), grid ? 3u : 4u);
        EXPECT_EQ(list[0], grid ? "meters" : "Geodetic Lat/Lon");
        EXPECT_EQ(list[1], grid ? "feet" : "UTM meters");
        // Stored 0 (geodetic) has no grid entry: shown as the first one.
        EXPECT_EQ(coordinatesUnitsIndex(kind, 0), 0);
        // Stored value 2 is the second entry of a grid list (index 1) but the third entry of the
        // full list (index 2).
        EXPECT_EQ(coordinatesUnitsIndex(kind, 2), grid ? 1 : 2);
        // The reverse mapping adds the one back for grid kinds: index 0 stores 1 and index 2
        // stores 3. The third argument is the value already stored, which is returned when the
        // index is -1 or past the end of the list.
        EXPECT_EQ(coordinateDisplayFromIndex(kind, 0, 3), grid ? 1 : 0);
        EXPECT_EQ(coordinateDisplayFromIndex(kind, 2, 0), grid ? 3 : 2);
        EXPECT_EQ(coordinateDisplayFromIndex(kind, -1, 3), 3);
        EXPECT_EQ(coordinateDisplayFromIndex(kind, 4, 3), 3);
    }
    // LLK with "feet" chosen stores UTM feet.
    EXPECT_EQ(coordinateDisplayFromIndex(3, 1, 0), 2);
}

} // namespace
