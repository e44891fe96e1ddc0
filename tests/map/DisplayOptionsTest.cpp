// The Map Display Options rules: entries read and corrected on OK, the angle
// fold, the swath footprint, unit words, the colour map view refusals and the
// change mask the logging window rebuilds from.
#include "map/DisplayOptions.h"

#include "config/SurveyConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace z31 {
namespace {

// The entry reads like a number with its fraction dropped, so "12.7" gives 12. Leading blanks and
// trailing letters are tolerated, and text without a number ends at the minimum of 1. The exponent
// in "1e30" counts, and the result stops at INT_MAX instead of overflowing.
TEST(DisplayOptionsEntries, MapSizeIsTheIntegerPartAtLeastOne)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12.7", 12}, {"40", 40}, {" 7", 7},  {"1", 1},   {"0.9", 1},  {"0", 1},
        {"-5", 1},    {"", 1},    {"abc", 1}, {"nan", 1}, {"25m", 25}, {"1e30", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapSizeFromText(c.text), c.expected) << '"' << c.text << '"';
}

// Anything below 0.5, and text that is no number, gives 0.5, so an entry cannot leave a zero or
// negative interval.
TEST(DisplayOptionsEntries, GridIntervalIsAtLeastHalfAUnit)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2.5", 2.5}, {"0.5", 0.5}, {"0.49", 0.5}, {"0", 0.5}, {"-3", 0.5}, {"junk", 0.5}, {"10", 10.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(gridIntervalFromText(c.text), c.expected) << '"' << c.text << '"';
}

// Within 180 degrees either way the fold adds or subtracts 180, since a line has no direction: 135
// becomes -45 and 90.5 becomes -89.5. The stored range leaves out -90, which turns into 90. Beyond
// 180 nothing is folded: 200 is stored as 0, not 20, as are infinity and NaN.
TEST(DisplayOptionsEntries, LinesAngleFoldsIntoMinus90To90)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double typed;
        double stored;
    } cases[] = {
        {135, -45}, {-135, 45}, {200, 0},      {90, 90},       {-90, 90}, {180, 0}, {-180, 0},         {0, 0},
        {45, 45},   {-20, -20}, {90.5, -89.5}, {-89.5, -89.5}, {-200, 0}, {inf, 0}, {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(foldLinesAngle(c.typed), c.stored) << c.typed;
}

// The left half is width / 2 + offsetX and the right half is width / 2 - offsetX, so the two add
// up to the width. Index 3 with offset 0.5 gives 2.0 / 2 + 0.5 = 1.5 and 0.5.
TEST(DisplayOptionsSwath, WidthAndHalfWidthsFollowTheIndexAndAntennaOffset)
{
    const struct {
        int index;
        double offsetX, width, left, right;
    } cases[] = {
        {2, -0.3, 1.0, 0.2, 0.8}, // the defaults: the bar sits 0.3 right of the antenna
        {0, 0.0, 0.25, 0.125, 0.125}, {7, 0.0, 10.0, 5.0, 5.0},
        {3, 0.5, 2.0, 1.5, 0.5},      {99, 0.0, 1.0, 0.5, 0.5}, // outside the list: the default width
        {-1, 0.0, 1.0, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        const SwathExtents s = swathExtentsFor(c.index, c.offsetX);
        EXPECT_DOUBLE_EQ(s.swathWidth, c.width) << c.index;
        EXPECT_DOUBLE_EQ(s.halfWidthLeft, c.left) << c.index;
        EXPECT_DOUBLE_EQ(s.halfWidthRight, c.right) << c.index;
    }
}

TEST(DisplayOptionsWords, UnitWordsAndIntervalLabel)
{
    EXPECT_EQ(mapUnitWord(0), "metres");
    EXPECT_EQ(mapUnitWord(1), "feet");
    EXPECT_EQ(mapUnitWord(2), "US feet");
    EXPECT_EQ(mapUnitWord(7), "metres"); // an index from a damaged file
    EXPECT_EQ(intervalUnitWord(0), "m");
    EXPECT_EQ(intervalUnitWord(1), "feet");
    EXPECT_EQ(intervalUnitWord(2), "USft");
    EXPECT_EQ(intervalUnitWord(-1), "m");
    EXPECT_EQ(intervalLabel(0), "Grid Interval:");
    EXPECT_EQ(intervalLabel(1), "Lines Interval:");
    EXPECT_EQ(mapSizeText(40), "40");
    EXPECT_EQ(twoDecimalsText(-20.0), "-20.00");
    // Written out, 1e300 has 301 digits before the point, and beyond the first sixteen or so they
    // show only the rounding of a double, so just the start is compared.
    EXPECT_EQ(twoDecimalsText(1e300).substr(0, 4), "1000"); // no truncation or overflow
}

// The missing instrument is judged before the inphase rule: row {0, 1, 1} gets the positions-only
// warning and view 0, while the same choice with an instrument becomes view 2. An empty warning
// means the choice stands.
TEST(DisplayOptionsView, LiveChoicesRefusedWithTheirWarning)
{
    const struct {
        int instrument, component, chosen, view;
        std::string_view warning;
    } cases[] = {
        {1, 0, 0, 0, {}},
        {1, 0, 1, 1, {}},
        {1, 0, 2, 2, {}},
        {1, 1, 1, 2, INPHASE_FIXED_TEXT},
        {1, 1, 2, 2, {}},
        {1, 1, 0, 0, {}},
        {0, 0, 0, 0, {}},
        {0, 0, 1, 0, GXY_POSITIONS_ONLY_TEXT},
        {0, 0, 2, 0, GXY_POSITIONS_ONLY_TEXT},
        {0, 1, 1, 0, GXY_POSITIONS_ONLY_TEXT},
    };
    for (const auto& c : cases) {
        const ViewChoice v = chooseColourMapView(c.instrument, c.component, c.chosen);
        EXPECT_EQ(v.view, c.view) << c.instrument << c.component << c.chosen;
        EXPECT_EQ(v.warning, c.warning) << c.instrument << c.component << c.chosen;
    }
    // The table compares against the constants themselves, so only these two checks hold the
    // wording.
    EXPECT_EQ(INPHASE_FIXED_TEXT, "Inphase mode is fixed in the Survey Setup dialog");
    EXPECT_EQ(GXY_POSITIONS_ONLY_TEXT, "Only sensor position avaiable for GXY format");
}

TEST(DisplayOptionsView, OpeningAndOkViews)
{
    // One record is changed step by step, so each expectation depends on the assignments above it.
    // The first also needs the default record to have its instrument enabled.
    SurveyConfig cfg;
    cfg.component = COMPONENT_INPHASE;
    cfg.colourMapView = 1;
    EXPECT_EQ(openingColourMapView(cfg), 2);
    cfg.instrumentEnabled = 0;
    EXPECT_EQ(openingColourMapView(cfg), 1); // forced to 0 only on OK
    cfg.instrumentEnabled = 1;
    cfg.component = 0;
    EXPECT_EQ(openingColourMapView(cfg), 1);
    cfg.component = COMPONENT_INPHASE;
    cfg.colourMapView = 0;
    EXPECT_EQ(openingColourMapView(cfg), 0);

    // The arguments are the instrument flag and the chosen view. Without an instrument, or with a
    // view outside 0 to 2, the result is 0.
    EXPECT_EQ(colourMapViewOnOk(1, 2), 2);
    EXPECT_EQ(colourMapViewOnOk(0, 2), 0);
    EXPECT_EQ(colourMapViewOnOk(0, 1), 0);
    EXPECT_EQ(colourMapViewOnOk(1, -1), 0); // no selection
    EXPECT_EQ(colourMapViewOnOk(1, 3), 0);
}

// A dialog session on a default record: the entries show the record as the
// dialog fills them, so applying them unchanged changes nothing.
struct Session {
    // Must stay the first member: the initialisers below run in declaration order and read it.
    SurveyConfig cfg;
    // What ok() compares against. A test that needs another starting record has to take it again
    // after editing cfg.
    MapDisplaySnapshot kept = takeMapDisplaySnapshot(cfg);
    std::string size = mapSizeText(cfg.mapSize);
    std::string interval = twoDecimalsText(cfg.gridInterval);
    std::string angle = twoDecimalsText(cfg.linesAngle);
    int units = cfg.mapUnits;
    int view = cfg.colourMapView;
    int swath = cfg.mapSwathIndex;

    // The braces are filled by position, and units and view, or interval and angle, would swap
    // without a compile error.
    int ok() { return applyMapDisplayOptions(cfg, {units, view, size, swath, interval, angle}, kept); }
};

// The mask compares corrected values, not typed text: "40.9" is 40 again and sets nothing, while
// "0.1" becomes 0.5 and differs from the record. Cursor and swath changes have no bit.
TEST(DisplayOptionsMask, EachChangeSetsItsOwnBit)
{
    const struct {
        const char* name;
        std::function<void(Session&)> change;
        int mask;
    } cases[] = {
        {"nothing", [](Session&) {}, 0},
        {"cursor colour and size", [](Session& s) { s.cfg.cursorColour = rgb(255, 0, 0), s.cfg.cursorSize = 5; }, 0},
        {"position size", [](Session& s) { s.cfg.positionSize = 1; }, CHANGED_POSITION_SIZE},
        {"position colour", [](Session& s) { s.cfg.positionColour = rgb(1, 2, 3); }, CHANGED_POSITION_COLOUR},
        {"view", [](Session& s) { s.view = 2; }, CHANGED_COLOUR_MAP_VIEW},
        {"grid type", [](Session& s) { s.cfg.mapGridType = 1; }, CHANGED_MAP_GRID_TYPE},
        {"interval", [](Session& s) { s.interval = "5"; }, CHANGED_GRID_INTERVAL},
        {"angle", [](Session& s) { s.angle = "135"; }, CHANGED_LINES_ANGLE},
        {"map size", [](Session& s) { s.size = "12.7"; }, CHANGED_MAP_SIZE},
        {"units", [](Session& s) { s.units = 1; }, CHANGED_MAP_UNITS},
        {"grid under the swaths", [](Session& s) { s.cfg.gridUnderSwaths = 1; }, CHANGED_GRID_UNDER_SWATHS},
        {"swath alone", [](Session& s) { s.swath = 7; }, 0},
        {"map size typed with decimals", [](Session& s) { s.size = "40.9"; }, 0},
        {"angle typed as its fold", [](Session& s) { s.angle = "160"; }, 0}, // -20 again
        {"interval below the minimum", [](Session& s) { s.interval = "0.1"; }, CHANGED_GRID_INTERVAL},
    };
    for (const auto& c : cases) {
        // A fresh session for each row keeps one row's change out of the next row's mask.
        Session s;
        c.change(s);
        EXPECT_EQ(s.ok(), c.mask) << c.name;
    }
}

TEST(DisplayOptionsMask, OkStoresTheCorrectedEntriesAndDerivedValues)
{
    Session s;
    s.cfg.gpsOffsetX = 0.5;
    s.size = "12.7";
    s.angle = "135";
    s.interval = "0.2";
    s.swath = 3;
    s.units = 2;
    s.cfg.cursorSize = 5;
    // The swath and the cursor size changed too, but they add no bit; the checks below show that
    // they are stored all the same.
    EXPECT_EQ(s.ok(), CHANGED_MAP_SIZE | CHANGED_LINES_ANGLE | CHANGED_GRID_INTERVAL | CHANGED_MAP_UNITS);
    EXPECT_EQ(s.cfg.mapSize, 12);
    EXPECT_DOUBLE_EQ(s.cfg.linesAngle, -45.0);
    EXPECT_DOUBLE_EQ(s.cfg.gridInterval, 0.5);
    EXPECT_EQ(s.cfg.mapSwathIndex, 3);
    EXPECT_DOUBLE_EQ(s.cfg.swathLeft, 1.5);
    EXPECT_DOUBLE_EQ(s.cfg.swathRight, 0.5);
    EXPECT_EQ(s.cfg.mapUnits, 2);
    EXPECT_EQ(s.cfg.cursorOuterPixels, 19);
    EXPECT_EQ(s.cfg.cursorInnerPixels, 9);
}

TEST(DisplayOptionsMask, ViewWithoutInstrumentIsStoredAsPositions)
{
    Session s;
    s.cfg.instrumentEnabled = 0;
    s.cfg.colourMapView = 0;
    // Taken again because the first snapshot holds the default view 1, and storing 0 against that
    // would report a change.
    s.kept = takeMapDisplaySnapshot(s.cfg);
    s.view = 2;
    EXPECT_EQ(s.ok(), 0);
    EXPECT_EQ(s.cfg.colourMapView, 0);
}

TEST(DisplayOptionsMask, InphaseSurveyOpenedOnTheConductivityMapReportsTheViewChange)
{
    Session s;
    s.cfg.component = COMPONENT_INPHASE;
    s.kept = takeMapDisplaySnapshot(s.cfg); // kept before the opening turns view 1 into 2
    // Runs after the snapshot, as in the dialog. In the other order the snapshot would already
    // hold view 2 and the mask would be 0, although the map has to change.
    s.cfg.colourMapView = openingColourMapView(s.cfg);
    s.view = s.cfg.colourMapView;
    EXPECT_EQ(s.ok(), CHANGED_COLOUR_MAP_VIEW);
    EXPECT_EQ(s.cfg.colourMapView, 2);
}

} // namespace
} // namespace z31
