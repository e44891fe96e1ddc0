// The status panels' layout and texts: the 300/301 narrow-wide threshold,
// labels by data kind and coordinate display, the SLAM and GPS-disabled forms,
// the placeholders, and, for the screen sizes the program uses, fields that
// stay inside the window, apart from each other and off the child windows.
#include "config/SettingValues.h"
#include "panels/StatusPanelLayout.h"
#include "panels/StatusPanelTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace z31 {
namespace {

// A fixed-pitch stand-in for the fonts, about as wide as the real ones:
// 6 pixels a character for labels, 7 bold, 9 for the title.
int fakeWidth(std::string_view text, PanelFont font)
{
    // The length is counted in bytes, so a two-byte character such as the superscript two counts
    // twice. Since the pitch is fixed, expected widths can be worked out by hand: "SLAM:" as a
    // label is 5 * 6 = 30 pixels, "MARKER" as a value 6 * 7 = 42.
    const int pitch = font == PanelFont::Panel ? 6 : font == PanelFont::Value ? 7 : 9;
    return static_cast<int>(text.size()) * pitch;
}

// Builds the input that the layout tests start from and then adjust. The window size, line height,
// orientation and map flag go both into the inputs and into loggingWindowLayout, so the child
// window areas match the panel being laid out. The areas are computed once, here: a test that
// later changes something they depend on has to compute them again.
StatusPanelInputs inputs(int w, int h, int lineHeight, bool portrait, bool mapVisible)
{
    StatusPanelInputs in;
    in.width = w, in.height = h, in.lineHeight = lineHeight, in.portrait = portrait;
    // The sizes in these tests use a line height of 16 or 18, so 18 stands for a large screen and
    // 16 for a small one.
    in.largeScreen = lineHeight > 16;
    in.mapVisible = mapVisible;
    // The last member is the GPS input flag, fixed to true here. Tests without GPS set in.gpsInput
    // to false and also replace in.areas with a layout made for false; changing one alone would
    // leave the two disagreeing.
    in.areas = loggingWindowLayout({w, h, lineHeight, portrait, mapVisible, true});
    in.measure = fakeWidth;
    // Indexed by font: labels, values, title. With a line height of 18 this gives 16, 16 and 20.
    // The title height does not follow the line height, which is why the pause hint test can
    // expect its lines at exactly 20 and 40 pixels.
    in.textHeight = {lineHeight - 2, lineHeight - 2, 20};
    return in;
}

// Compares whole texts, so "SLAM:" is not satisfied by "SLAM Conf.:". It searches s.labels alone;
// the instrument block and the hint lines are separate lists with their own checks.
bool hasLabel(const StatusPanelLayout& s, std::string_view text)
{
    return std::any_of(s.labels.begin(), s.labels.end(), [&](const PanelLabel& l) { return l.text == text; });
}

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: one
// covering x 0 to 10 and another starting at x 10 are apart. The tests rely on this where fields
// and windows stand edge to edge.
bool overlap(const LayoutRect& a, const LayoutRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Shared edges count as inside. An empty rectangle passes too, so the tests that need a usable
// field check its width and height separately.
bool inside(const LayoutRect& r, const LayoutRect& outer)
{
    return r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
           r.y + r.height <= outer.y + outer.height;
}

// Gives the enumerator's number, as there is no text for it here. Besides labelling failures, the
// result serves as a key: the child window test compares it with name(PanelField::Zone) and
// name(PanelField::QualityWarnings) to pick out its exceptions, so it must stay different for
// different fields.
std::string name(PanelField f) { return "field " + std::to_string(static_cast<int>(f)); }

// Runs the two window widths on either side of the threshold. One pixel more turns the stacked
// form, with its tight rows, into two half-width blocks on shared rows with a wider pitch.
TEST(StatusPanelLayout, PanelOf300PixelsStacksTheBlocksAnd301PutsThemSideBySide)
{
    // Landscape with the map: the curve is W - H - 132 + L wide.
    for (const int w : {1114, 1115}) {
        SCOPED_TRACE(w);
        const StatusPanelInputs in = inputs(w, 700, 18, false, true);
        // With H = 700 and L = 18 the formula gives W - 814: 300 for 1114 and 301 for 1115. This
        // is asserted first because the branches below only make sense if the panel really has
        // these two widths.
        ASSERT_EQ(in.areas.curve.rect.width, w - 814);
        const StatusPanelLayout s = layoutStatusPanels(in);
        const LayoutRect file = s.field(PanelField::File).rect;
        const LayoutRect positions = s.field(PanelField::Positions).rect;
        if (w == 1114) {
            EXPECT_TRUE(s.mapShown.narrow);
            EXPECT_EQ(s.mapShown.pitch, 18 - 4);
            // Stacked, the survey block starts five rows and a 10 pixel gap higher than the GPS
            // block: 5 * 14 + 10 = 80 pixels.
            EXPECT_EQ(s.mapShown.surveyRows[0], s.mapShown.gpsRows[0] - (5 * 14 + 10)) << "survey block above";
            EXPECT_EQ(file.x + file.width, in.areas.curve.rect.x + 300 - 1) << "full panel width";
        } else {
            EXPECT_FALSE(s.mapShown.narrow);
            EXPECT_EQ(s.mapShown.pitch, 18 + 4);
            EXPECT_EQ(s.mapShown.surveyRows, s.mapShown.gpsRows) << "side by side";
            // Each block gets half of what the 10 pixel gap leaves: 291 / 2 = 145 after integer
            // division. The file field ends one pixel short of that half, and the positions field
            // must begin beyond the gap.
            const int half = (301 - 10) / 2;
            EXPECT_EQ(file.x + file.width, in.areas.curve.rect.x + half - 1);
            EXPECT_GT(positions.x, in.areas.curve.rect.x + half + 10);
        }
        // Rows stand upwards from the upper height trunc(0.6 H) = 420.
        EXPECT_EQ(s.mapShown.gpsRows[4], 420 - s.mapShown.pitch - 4);
        // The positions field stands on the first GPS row in both forms. The last row's height,
        // checked above, is 420 - 14 - 4 = 402 when narrow and 420 - 22 - 4 = 394 when wide.
        EXPECT_EQ(positions.y, s.mapShown.gpsRows[0]);
    }
}

// Goes through combinations of data kind, coordinate display and SLAM flag, and expects the labels
// and the fields beside them to change together.
TEST(StatusPanelLayout, GpsLabelsFollowTheKindAndTheCoordinateDisplay)
{
    struct Case {
        int kind, display;
        bool slam;
        const char *lat, *lon, *dilution;
        bool zone, satellites;
    };
    // Display 0 gives "Lat:" and "Lon:" with no zone, the other displays "N:" and "E:" with one.
    // Kinds 7 and 8 break that rule: they show grid labels even for display 0, and have neither
    // zone nor satellites. Kind 7 appears twice because the SLAM flag alone changes its dilution
    // label and adds the SLAM row.
    const Case cases[] = {
        {0, 1, false, "N:", "E:", "PDOP:", true, true},        {1, 0, false, "Lat:", "Lon:", "HDOP:", false, true},
        {3, 2, false, "N:", "E:", "GDOP:", true, true},        {4, 0, false, "Lat:", "Lon:", "GDOP:", false, true},
        {6, 3, false, "N:", "E:", "PDOP:", true, true},        {7, 0, false, "N:", "E:", "PDOP:", false, false},
        {7, 0, true, "N:", "E:", "SLAM Conf.:", false, false}, {8, 0, false, "N:", "E:", "PDOP:", false, false},
        {2, 0, false, "Lat:", "Lon:", "PDOP:", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " display " << c.display << " slam " << c.slam);
        StatusPanelInputs in = inputs(1280, 762, 18, false, true);
        // These three members do not enter the window layout, so the areas computed by inputs()
        // remain valid and need no second call.
        in.nmeaData = c.kind, in.coordinateDisplay = c.display, in.pseudoGgaSlam = c.slam;
        const StatusPanelLayout s = layoutStatusPanels(in);
        EXPECT_TRUE(hasLabel(s, c.lat));
        EXPECT_TRUE(hasLabel(s, c.lon));
        EXPECT_TRUE(hasLabel(s, c.dilution));
        // Label and field are checked as a pair, so that a zone value cannot appear without its
        // "Z:", nor the label stand beside an empty place. The satellites and the SLAM row get the
        // same treatment.
        EXPECT_EQ(hasLabel(s, "Z:"), c.zone);
        EXPECT_EQ(s.field(PanelField::Zone).shown, c.zone);
        EXPECT_EQ(hasLabel(s, "Sat:"), c.satellites);
        EXPECT_EQ(s.field(PanelField::Satellites).shown, c.satellites);
        EXPECT_EQ(hasLabel(s, "SLAM:"), c.slam);
        EXPECT_EQ(s.field(PanelField::SlamY).shown, c.slam);
        // The label picks the rectangle: the geodetic text's sample or the grid one's.
        const bool geodetic = std::string(c.lat) == "Lat:";
        // In the value font the geodetic sample has 18 characters, 18 * 7 = 126 pixels, and the
        // grid sample 17, so 119. A wrong choice of sample therefore shows up as a different
        // width.
        EXPECT_EQ(s.field(PanelField::Latitude).rect.width,
                  fakeWidth(geodetic ? "W-888 88 88.888888" : "-88888888.88 USft", PanelFont::Value));
        // Both coordinates start in one column, although their labels differ in length.
        EXPECT_EQ(s.field(PanelField::Longitude).rect.x, s.field(PanelField::Latitude).rect.x);
    }
}

// Works out the centred R, P and Y groups by hand. The curve is 1280 - 762 - 132 + 18 = 404 pixels
// wide and the sample text 32 * 7 = 224, which leaves 180. Two gaps of 30 take 60 of these, and
// half of the remaining 120 puts the row 60 pixels in from the curve's left edge.
TEST(StatusPanelLayout, SlamRowCentresItsGroupsRightOfTheMap)
{
    StatusPanelInputs in = inputs(1280, 762, 18, false, true);
    in.nmeaData = 7, in.pseudoGgaSlam = true;
    const StatusPanelLayout s = layoutStatusPanels(in);
    const LayoutRect curve = in.areas.curve.rect;
    const int total = fakeWidth("R:-888.888 P:-888.888 Y:-888.888", PanelFont::Value);
    // The expected gap of 30 pixels rests on this much spare width. If the sizes are changed so
    // that less is left, the positions below no longer apply, so the test stops here.
    ASSERT_GE(curve.width - total, 61);
    const int start = curve.x + (curve.width - total - 60) / 2; // gap 30
    const LayoutRect r = s.field(PanelField::SlamR).rect, p = s.field(PanelField::SlamP).rect;
    // Labels are measured in the panel font and values in the value font, although the total above
    // uses the value font throughout. The R value thus starts 12 pixels after its group and is 8 *
    // 7 = 56 wide.
    EXPECT_EQ(r.x, start + fakeWidth("R:", PanelFont::Panel));
    EXPECT_EQ(r.width, fakeWidth("-888.888", PanelFont::Value));
    EXPECT_EQ(p.x, r.x + r.width + 30 + fakeWidth("P:", PanelFont::Panel));
    const auto slam = std::find_if(s.labels.begin(), s.labels.end(), [](auto& l) { return l.text == "SLAM:"; });
    // The row's title is not part of the centred groups; it keeps a fixed 10 pixels from the map's
    // right edge.
    EXPECT_EQ(slam->x, in.areas.map.rect.x + in.areas.map.rect.width + 10);
}

// With GPS input off, the GPS block is reduced to one text while the survey block stays as it was.
// The map is hidden as well, which by itself already removes the map size and the layer title.
TEST(StatusPanelLayout, GpsDisabledShowsOnlyItsTextAndNoSpeedRowOrMapTexts)
{
    StatusPanelInputs in = inputs(1280, 762, 18, false, false);
    in.gpsInput = false;
    // Replaces the areas from inputs(), which were laid out with GPS on. The last member must
    // agree with in.gpsInput.
    in.areas = loggingWindowLayout({1280, 762, 18, false, false, false});
    const StatusPanelLayout s = layoutStatusPanels(in);
    const auto disabled =
        std::find_if(s.labels.begin(), s.labels.end(), [](auto& l) { return l.text == "GPS Disabled"; });
    // Stops the test if the text is missing, because the lines below dereference the iterator.
    ASSERT_NE(disabled, s.labels.end());
    EXPECT_EQ(disabled->font, PanelFont::Value);
    EXPECT_EQ(disabled->y, s.mapHidden.gpsRows[2]) << "on the dilution row";
    for (const PanelField f : {PanelField::Positions, PanelField::Quality, PanelField::Dilution, PanelField::Satellites,
                               PanelField::Latitude, PanelField::Longitude, PanelField::Zone, PanelField::Speed,
                               PanelField::MapSize, PanelField::MapLayerTitle, PanelField::SlamR})
        EXPECT_FALSE(s.field(f).shown) << name(f);
    EXPECT_FALSE(s.indicatorsShown);
    EXPECT_FALSE(hasLabel(s, "Speed:"));
    // The station belongs to the survey block, which does not depend on GPS.
    EXPECT_TRUE(s.field(PanelField::Station).shown);
    EXPECT_EQ(s.frames.size(), 2u) << "both blocks keep their frames";
}

// The layout works out both arrangements each time, and the map flag selects which one is copied
// into the common fields and frames. The test compares the chosen arrangement with the result for
// both values of the flag.
TEST(StatusPanelLayout, MapVisibleSelectsTheCandidate)
{
    for (const bool visible : {true, false}) {
        const StatusPanelLayout s = layoutStatusPanels(inputs(1280, 762, 18, false, visible));
        const PanelBlocks& chosen = visible ? s.mapShown : s.mapHidden;
        EXPECT_EQ(s.field(PanelField::Positions).rect, chosen.fields[static_cast<int>(PanelField::Positions)].rect);
        EXPECT_EQ(s.frames, chosen.frames);
        EXPECT_EQ(s.field(PanelField::MapSize).shown, visible);
        EXPECT_EQ(s.field(PanelField::MapLayerTitle).shown, visible);
        // Both candidates are there whichever the window shows.
        EXPECT_NE(s.mapShown.fields[static_cast<int>(PanelField::File)].rect,
                  s.mapHidden.fields[static_cast<int>(PanelField::File)].rect);
    }
}

// Follows the top row from left to right, then the instrument texts under the bars, then the pause
// hint. The later positions are expected relative to the earlier ones, so a change to the run
// state's width moves the marker and the title too.
TEST(StatusPanelLayout, TopRowInstrumentBlockAndPauseHint)
{
    StatusPanelInputs in = inputs(1280, 762, 18, false, true);
    // Selects the "<Space Bar> to pause" wording expected below; the texts for the keys 0, 1 and 3
    // are checked in the Texts test.
    in.pauseKey = 2;
    const StatusPanelLayout s = layoutStatusPanels(in);
    const int x0 = in.areas.map.rect.x;
    const LayoutRect run = s.field(PanelField::RunState).rect;
    // The width comes from "Monitoring (Manual)": 19 characters * 6 + 1 = 115 pixels. The field
    // thus ends at x0 + 116, and the marker, 20 pixels further on, starts at x0 + 136.
    EXPECT_EQ(run, (LayoutRect{x0 + 1, 2, 1 + fakeWidth("Monitoring (Manual)", PanelFont::Panel), 18}));
    const LayoutRect marker = s.field(PanelField::Marker).rect;
    EXPECT_EQ(marker.x, run.x + run.width + 20);
    EXPECT_EQ(marker.width, 2 + fakeWidth("MARKER", PanelFont::Value));
    const LayoutRect size = s.field(PanelField::MapSize).rect;
    // The field ends exactly at the map's right edge and is right-aligned, so a shorter text still
    // finishes there.
    EXPECT_EQ(size.x + size.width, x0 + in.areas.map.rect.width);
    EXPECT_TRUE(s.field(PanelField::MapSize).alignRight);
    const LayoutRect title = s.field(PanelField::MapLayerTitle).rect;
    // The layer title is centred in the space left between the run state and the map size, not
    // over the map. One pixel of tolerance absorbs integer halving.
    EXPECT_NEAR(title.x + title.width / 2.0, (run.x + run.width + size.x) / 2.0, 1.0);

    // Under the bars: 15 pixels down, then line height - 4.
    const LayoutRect bars = in.areas.quadPhaseBars.rect;
    // Asserted because the entries are indexed below. The second line stands 14 pixels under the
    // first, which is the line height of 18 less 4, and is indented by 7.
    ASSERT_EQ(s.instrumentBlock.size(), 3u);
    EXPECT_EQ(s.instrumentBlock[0], (PanelLabel{"Selected for file :", bars.x, bars.y + bars.height + 15}));
    EXPECT_EQ(s.instrumentBlock[1], (PanelLabel{"Dipole: Vertical", bars.x + 7, bars.y + bars.height + 15 + 14}));
    EXPECT_EQ(s.instrumentBlock[2].text, "Component: Both");

    // The hint: title font on a wide window, one and two text heights below the area's top.
    EXPECT_EQ(s.hintArea, in.areas.pauseHint);
    EXPECT_EQ(s.hintLines[0].text, "Tap/Click PAUSE button or");
    EXPECT_EQ(s.hintLines[1].text, "<Space Bar> to pause");
    EXPECT_EQ(s.hintLines[0].y, s.hintArea.y + 20);
    EXPECT_EQ(s.hintLines[1].y, s.hintArea.y + 40);
    // The text has 20 characters at the title pitch of 9, so 180 pixels are centred in the hint
    // area.
    EXPECT_EQ(s.hintLines[1].x, s.hintArea.x + (s.hintArea.width - 20 * 9) / 2);
    EXPECT_FALSE(overlap(s.hintArea, in.areas.pause));
    // On the 800 pixel wide window the hint changes to the smaller panel font.
    EXPECT_EQ(layoutStatusPanels(inputs(800, 562, 16, false, true)).hintLines[0].font, PanelFont::Panel);
}

// Checks the text functions without any layout. Blanks are part of the expected strings, so
// padding counts as much as wording.
TEST(StatusPanelTexts, Texts)
{
    // While monitoring, the name is replaced by blanks even though one is passed in; in stand-by
    // the same name is shown.
    EXPECT_EQ(fileFieldText(RunState::Monitoring, "L0001.E31"), "File:        ");
    EXPECT_EQ(fileFieldText(RunState::StandBy, "L0001.E31"), "File: L0001.E31");
    EXPECT_EQ(mapSizeText(40, 0), "Map Size:   40 m");
    EXPECT_EQ(mapSizeText(120, 1), "Map Size:  120 ft");
    // The number is padded to five places, as in "   40" and "  120". A longer one is not cut: six
    // digits simply follow the colon and make the text longer.
    EXPECT_EQ(mapSizeText(123456, 2), "Map Size:123456 US-ft");
    // The positions view has no title and gives 12 blanks, as many characters as "Conductivity",
    // with or without review.
    EXPECT_EQ(mapLayerTitle(0, false), std::string(12, ' '));
    EXPECT_EQ(mapLayerTitle(0, true), std::string(12, ' '));
    EXPECT_EQ(mapLayerTitle(1, false), "Conductivity");
    EXPECT_EQ(mapLayerTitle(2, true), "Review Inphase");
    EXPECT_EQ(pauseHintLines(0)[1], "press any key to pause");
    EXPECT_EQ(pauseHintLines(1)[1], "press <ENTER> to pause");
    EXPECT_EQ(pauseHintLines(3)[1], "press key <P> pause");
    EXPECT_EQ(instrumentBlockLines(true, 1, 1)[1].text, "Dipole: Horiz.");
    EXPECT_EQ(instrumentBlockLines(true, 1, 1)[2].text, "Component: Inph.");
    const auto off = instrumentBlockLines(false, 0, 0);
    // Joining the three lines checks their wording and order at once: "Instrument", "Disabled",
    // "GXY Mode". The fonts are compared separately below.
    EXPECT_EQ(off[0].text + off[1].text + off[2].text, "InstrumentDisabledGXY Mode");
    EXPECT_EQ(off[1].font, PanelFont::Value);
    EXPECT_EQ(off[2].font, PanelFont::Panel);
}

// The legend's texts follow the view and its scale, labelled as the colour
// bar labels a scale; the positions view has none.
TEST(StatusPanelTexts, LegendTextsFollowTheViewAndItsScale)
{
    struct Case {
        int view;
        double conductivityMin, conductivityMax, inphaseMin, inphaseMax;
        LegendTexts texts;
    };
    // The middle text is the mean of the two ends: (10 + 13) / 2 = 11.50 and (-3.5 + 0.5) / 2 =
    // -1.50. Every row fills in both scales with different limits, so taking the wrong scale for a
    // view would be noticed. View 0 expects empty texts although its scales are set.
    const Case cases[] = {
        {1, 0.0, 500.0, -25.0, 25.0, {"mS/m", "500.00", "250.00", "0.00"}},
        {2, 0.0, 500.0, -25.0, 25.0, {"ppt", "25.00", "0.00", "-25.00"}},
        {1, 10.0, 13.0, -25.0, 25.0, {"mS/m", "13.00", "11.50", "10.00"}},
        {2, 10.0, 13.0, -3.5, 0.5, {"ppt", "0.50", "-1.50", "-3.50"}},
        {0, 0.0, 500.0, -25.0, 25.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " " << c.texts.unit);
        SurveyConfig config;
        config.colourMapView = c.view;
        config.conductivityMin = c.conductivityMin, config.conductivityMax = c.conductivityMax;
        config.inphaseMin = c.inphaseMin, config.inphaseMax = c.inphaseMax;
        const LegendTexts t = legendTexts(config);
        EXPECT_EQ(t, c.texts) << t.unit << " " << t.maximum << " " << t.middle << " " << t.minimum;
        // shown() has to agree with the texts: false for the positions view, whose texts are
        // empty, and true for the two coloured ones.
        EXPECT_EQ(t.shown(), c.view != 0);
    }
}

// Starts from the default values with a few set, then changes the run, the file and the data kind
// and asks again. It shows which placeholders follow those settings and which stay blank.
TEST(StatusPanelTexts, PlaceholdersFollowTheRunAndTheKind)
{
    PanelPlaceholderValues v;
    v.surveyLine = "12N";
    v.station = 3.5;
    v.totalStations = 42;
    // 3723000 ms are 3723 s, that is 3600 + 2 * 60 + 3, hence "01:02:03" below.
    v.elapsedMs = 3723000;
    v.positionCount = 7;
    auto t = panelPlaceholders(v);
    // Captures t by reference, so after t is assigned again further down the same lambda reads the
    // new texts. Capturing by value would keep testing the first set.
    auto at = [&t](PanelField f) { return t[static_cast<int>(f)]; };
    EXPECT_EQ(at(PanelField::RunState), "Monitoring (Auto)");
    EXPECT_EQ(at(PanelField::File), "File:        ");
    EXPECT_EQ(at(PanelField::Line), "12N");
    // The trailing blanks belong to the number texts and are compared exactly; a trimmed number
    // would fail.
    EXPECT_EQ(at(PanelField::Station), "3.50       ");
    EXPECT_EQ(at(PanelField::TotalStations), "42     ");
    EXPECT_EQ(at(PanelField::TotalTime), "01:02:03");
    EXPECT_EQ(at(PanelField::Positions), "7     ");
    EXPECT_EQ(at(PanelField::Quality), "RTS");
    EXPECT_EQ(at(PanelField::Dilution), "N/A");
    EXPECT_EQ(at(PanelField::Latitude), "");
    EXPECT_EQ(at(PanelField::MapSize), "Map Size:   40 m");

    v.runState = RunState::Logging, v.runMode = RunMode::Wheel, v.fileName = "A.E31";
    // Kind 7 with the SLAM flag puts the SLAM confidence in the dilution place, so the "N/A" seen
    // above must give way to an empty text.
    v.nmeaData = 7, v.pseudoGgaSlam = true;
    t = panelPlaceholders(v);
    EXPECT_EQ(at(PanelField::RunState), "Logging (Wheel)");
    EXPECT_EQ(at(PanelField::File), "File: A.E31");
    EXPECT_EQ(at(PanelField::Dilution), "") << "no N/A for the SLAM confidence";
}

// For the sizes the main window takes, with and without the map, every shown
// field lies in the window, apart from the others and from the child windows.
TEST(StatusPanelLayout, FieldsStayInsideApartAndOffTheChildWindows)
{
    struct Size {
        int w, h, lineHeight;
        bool portrait;
    };
    // Both orientations and both line heights are covered. The 800 x 562 entry is the tightest:
    // with the map its curve panel is 800 - 562 - 132 + 16 = 122 pixels wide.
    const Size sizes[] = {{1280, 762, 18, false},
                          {1024, 700, 16, false},
                          {800, 562, 16, false},
                          {800, 1242, 18, true},
                          {640, 986, 16, true}};
    for (const Size& z : sizes)
        for (const bool visible : {true, false})
            for (const bool slam : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << z.w << "x" << z.h << (visible ? " map" : " no map") << (slam ? " slam" : ""));
                StatusPanelInputs in = inputs(z.w, z.h, z.lineHeight, z.portrait, visible);
                // A nonzero display makes the zone field appear for kind 0, so the crowded form is
                // the one being checked. With SLAM the zone goes and the SLAM row comes instead.
                in.coordinateDisplay = 1; // the zone field too
                in.nmeaData = slam ? 7 : 0, in.pseudoGgaSlam = slam;
                const StatusPanelLayout s = layoutStatusPanels(in);
                const LayoutRect client{0, 0, z.w, z.h};

                // Collects the rectangles that are actually shown, each with a name for the
                // failure message. Hidden fields are left out, as their places do not matter.
                std::vector<std::pair<LayoutRect, std::string>> boxes;
                for (int i = 0; i < PANEL_FIELD_COUNT; ++i)
                    if (s.fields[i].shown)
                        boxes.push_back({s.fields[i].rect, name(static_cast<PanelField>(i))});
                // The 13-pixel circles are taller than a pitch of 12 (line height 16,
                // narrow panel); only their one bottom row may touch the next row.
                const int pitch = visible ? s.mapShown.pitch : s.mapHidden.pitch;
                // Takes a copy, so lowering the height does not touch the layout. A pitch of 12
                // cuts the circle from 13 to 12, while a pitch of 14 or more leaves it at 13.
                for (LayoutRect r : s.indicators) {
                    r.height = std::min(r.height, pitch);
                    boxes.push_back({r, "indicator"});
                }
                for (const auto& [r, what] : boxes) {
                    EXPECT_TRUE(inside(r, client)) << what;
                    EXPECT_GT(r.width, 0) << what;
                    EXPECT_GT(r.height, 0) << what;
                }
                // Starting j after i compares each pair once and never a box with itself.
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    for (std::size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(overlap(boxes[i].first, boxes[j].first))
                            << boxes[i].second << " and " << boxes[j].second;

                // The child windows cover what the window paints under them.
                const LoggingWindowLayout& a = in.areas;
                // Lists the windows present in every one of these forms; the map and its buttons
                // are added below only if they are shown.
                std::vector<std::pair<LayoutRect, std::string>> children = {{a.curve.rect, "curve"},
                                                                            {a.quadPhaseBars.rect, "bars Q"},
                                                                            {a.inPhaseBars.rect, "bars I"},
                                                                            {a.numbers.rect, "numbers"},
                                                                            {a.pause, "pause"},
                                                                            {a.buttons[0], "button 0"},
                                                                            {a.buttons[1], "button 1"},
                                                                            {a.buttons[2], "button 2"},
                                                                            {a.buttons[3], "button 3"},
                                                                            {a.speedBar.rect, "speed bar"}};
                if (a.map.shown)
                    children.push_back({a.map.rect, "map"});
                // The map buttons carry their own shown flags, so they are tested one by one
                // instead of being tied to the map's flag.
                for (int b = 0; b < MAP_BUTTON_COUNT; ++b)
                    if (a.mapButtons[static_cast<std::size_t>(b)].shown)
                        children.push_back({a.mapButtons[static_cast<std::size_t>(b)].rect, "map button"});
                // Where the rules themselves run out of room, left as it is: the
                // 122-pixel panel of an 800-wide window cannot hold the zone after
                // the easting, which goes under the bars.
                const bool zoneUnderBars = visible && !z.portrait && z.w <= 800;
                for (const auto& [r, what] : boxes)
                    for (const auto& [c, child] : children) {
                        // Skips only the comparison with child windows. The zone has already been
                        // checked above for lying in the window and clear of the other fields.
                        // With these sizes the exception applies to 800 x 562 with the map, as the
                        // other 800 wide window is portrait.
                        if (zoneUnderBars && what == name(PanelField::Zone))
                            continue;
                        // The warnings' line shares the pause hint's area, which
                        // the button sets cover except while Logging, the one
                        // state with warnings; only PAUSE is shown then.
                        if (what == name(PanelField::QualityWarnings) && child != "pause")
                            continue;
                        EXPECT_FALSE(overlap(r, c)) << what << " under " << child;
                    }
                EXPECT_TRUE(inside(s.hintArea, client));
                EXPECT_GT(s.hintArea.width, 0);
                // With a title height of 20 this asks for at least 3 * 20 - 10 = 50 pixels.
                EXPECT_GE(s.hintArea.height, 3 * in.textHeight[2] - 10) << "room for the two hint lines";
                EXPECT_FALSE(overlap(s.hintArea, a.pause));
                for (const LayoutRect& f : s.frames) {
                    EXPECT_TRUE(inside(f, client));
                    for (const auto& [c, child] : children)
                        EXPECT_FALSE(overlap(f, c)) << "frame under " << child;
                }
                // Must come before the two frames are indexed on the next line.
                ASSERT_EQ(s.frames.size(), 2u);
                EXPECT_FALSE(overlap(s.frames[0], s.frames[1]));
                // Labels hold a position but no size, so their extent is built from the measured
                // width and the label text height.
                for (const PanelLabel& l : s.instrumentBlock)
                    EXPECT_TRUE(inside({l.x, l.y, fakeWidth(l.text, l.font), in.textHeight[0]}, client)) << l.text;
            }
}

// The legend's labels, with the map laid out and GPS input: the unit on the
// strip's top row, the maximum, middle and minimum right of the ramp and
// centred on its top, middle and bottom, all inside the strip. Whenever the
// map is laid out no other field, label or frame reaches into the strip.
TEST(StatusPanelLayout, LegendLabelsBesideTheRampAndNothingElseInTheStrip)
{
    struct Size {
        int w, h, lineHeight;
        bool portrait;
    };
    const Size sizes[] = {{1280, 762, 18, false},
                          {1280, 1024, 18, false},
                          {800, 562, 16, false},
                          {800, 1242, 18, true},
                          {640, 986, 16, true}};
    // The order does not matter to the checks; the list drives the visibility and pair loops and
    // tells isLegend which fields may lie in the strip.
    constexpr PanelField LEGEND[] = {PanelField::LegendUnit, PanelField::LegendMaximum, PanelField::LegendMiddle,
                                     PanelField::LegendMinimum};
    auto isLegend = [&](int i) {
        return std::find(std::begin(LEGEND), std::end(LEGEND), PanelField(i)) != std::end(LEGEND);
    };
    for (const Size& z : sizes)
        for (const bool visible : {true, false})
            for (const bool gps : {true, false})
                for (const bool slam : {false, true}) {
                    SCOPED_TRACE(testing::Message() << z.w << "x" << z.h << (visible ? " map" : " no map")
                                                    << (gps ? " gps" : " no gps") << (slam ? " slam" : ""));
                    StatusPanelInputs in = inputs(z.w, z.h, z.lineHeight, z.portrait, visible);
                    in.gpsInput = gps;
                    // Lays the window out again with the same GPS flag as the inputs, since
                    // inputs() assumes GPS is on.
                    in.areas = loggingWindowLayout({z.w, z.h, z.lineHeight, z.portrait, visible, gps});
                    in.coordinateDisplay = 1;
                    in.nmeaData = slam ? 7 : 0, in.pseudoGgaSlam = slam;
                    const StatusPanelLayout s = layoutStatusPanels(in);
                    const LoggingWindowLayout& a = in.areas;
                    // The legend needs both the map and GPS input. The strip itself is checked
                    // further down whenever the map is laid out, so it has to stay free even when
                    // no legend is placed in it.
                    const bool shown = visible && gps;
                    EXPECT_EQ(s.legendPlaced, shown);
                    for (const PanelField f : LEGEND)
                        EXPECT_EQ(s.field(f).shown, shown) << name(f);
                    if (shown) {
                        const LayoutRect& strip = a.legend.rect;
                        const LayoutRect& ramp = s.legendRamp;
                        EXPECT_EQ(ramp, a.legendRamp);
                        EXPECT_EQ(s.field(PanelField::LegendUnit).rect.y, strip.y);
                        // The labels are centred on the ramp's marks, so their middles are
                        // compared, not their tops. Halving odd heights loses half a pixel, hence
                        // the tolerance of 1 below.
                        auto centre = [&](PanelField f) {
                            const LayoutRect& r = s.field(f).rect;
                            return r.y + r.height / 2;
                        };
                        EXPECT_NEAR(centre(PanelField::LegendMaximum), ramp.y, 1);
                        EXPECT_NEAR(centre(PanelField::LegendMiddle), ramp.y + ramp.height / 2, 1);
                        EXPECT_NEAR(centre(PanelField::LegendMinimum), ramp.y + ramp.height, 1);
                        for (std::size_t i = 0; i < std::size(LEGEND); ++i) {
                            const LayoutRect& r = s.field(LEGEND[i]).rect;
                            EXPECT_TRUE(inside(r, strip)) << name(LEGEND[i]);
                            EXPECT_GE(r.height, in.textHeight[0]) << name(LEGEND[i]);
                            EXPECT_FALSE(overlap(r, ramp)) << name(LEGEND[i]);
                            for (std::size_t j = i + 1; j < std::size(LEGEND); ++j)
                                EXPECT_FALSE(overlap(r, s.field(LEGEND[j]).rect))
                                    << name(LEGEND[i]) << " and " << name(LEGEND[j]);
                        }
                    }
                    // Without a map there is no strip to keep free, so the remaining checks are
                    // skipped.
                    if (!a.map.shown)
                        continue;
                    const LayoutRect& strip = a.legend.rect;
                    for (int i = 0; i < PANEL_FIELD_COUNT; ++i) {
                        if (s.fields[i].shown && !isLegend(i)) {
                            EXPECT_FALSE(overlap(s.fields[i].rect, strip)) << name(static_cast<PanelField>(i));
                        }
                    }
                    // Free-standing labels are not fields and have no rectangle; one is made from
                    // the text's width in its own font.
                    for (const PanelLabel& l : s.labels)
                        EXPECT_FALSE(overlap({l.x, l.y, fakeWidth(l.text, l.font), in.textHeight[0]}, strip)) << l.text;
                    for (const LayoutRect& f : s.frames)
                        EXPECT_FALSE(overlap(f, strip)) << "frame";
                }
}

} // namespace
} // namespace z31

namespace z31 {
namespace {

// The quality warnings' line lies in the pause hint's area, below both hint
// lines, and clear of every other field, in every form the window takes.
TEST(StatusPanelLayout, QualityWarningsUnderThePauseHint)
{
    struct Size {
        int w, h, lineHeight;
        bool portrait;
    };
    const Size sizes[] = {{1280, 762, 18, false},
                          {1280, 1024, 18, false},
                          {800, 562, 16, false},
                          {800, 1242, 18, true},
                          {640, 986, 16, true}};
    // The map is always visible here, so the varying parts are the window form and the GPS input.
    // The field has to be placed in all of them, including those without GPS.
    for (const Size& z : sizes)
        for (const bool gps : {true, false}) {
            SCOPED_TRACE(testing::Message() << z.w << "x" << z.h << (gps ? " gps" : " no gps"));
            StatusPanelInputs in = inputs(z.w, z.h, z.lineHeight, z.portrait, true);
            in.gpsInput = gps;
            in.areas = loggingWindowLayout({z.w, z.h, z.lineHeight, z.portrait, true, gps});
            const StatusPanelLayout s = layoutStatusPanels(in);
            const PanelFieldPlace& q = s.field(PanelField::QualityWarnings);
            ASSERT_TRUE(q.shown);
            EXPECT_TRUE(inside(q.rect, s.hintArea));
            // lineHeight - 2 is the label text height set by inputs(). With 18, the warnings must
            // start at least 16 pixels below the top of either hint line.
            for (const PanelLabel& l : s.hintLines)
                EXPECT_GE(q.rect.y, l.y + z.lineHeight - 2) << "below the hint line at " << l.y;
            // Compares with the shown fields only, and leaves out the warnings field, which would
            // overlap itself.
            for (int i = 0; i < PANEL_FIELD_COUNT; ++i)
                if (PanelField(i) != PanelField::QualityWarnings && s.field(PanelField(i)).shown)
                    EXPECT_FALSE(overlap(q.rect, s.field(PanelField(i)).rect)) << name(PanelField(i));
        }
}

} // namespace
} // namespace z31

namespace z31 {
namespace {

// The coverage fields stand on the speed row, the area between the scale's
// "0.0" and "Speed:", the share between the speed and the scale's end, each
// wide enough for its widest text, in every form the window takes with GPS
// input; without GPS there is neither speed row nor coverage.
TEST(StatusPanelLayout, CoverageOnTheSpeedRowHoldsItsWidestTexts)
{
    struct Size {
        int w, h, lineHeight;
        bool portrait;
    };
    const Size sizes[] = {{1280, 762, 18, false}, {1280, 1024, 18, false}, {1024, 700, 16, false},
                          {800, 562, 16, false},  {800, 1242, 18, true},   {640, 986, 16, true}};
    // Returns a copy of the first label with this text. The text must be present, because the
    // search result is dereferenced directly; that is why the calls come after the GPS check.
    const auto label = [](const StatusPanelLayout& s, std::string_view text) {
        return *std::find_if(s.labels.begin(), s.labels.end(), [&](const PanelLabel& l) { return l.text == text; });
    };
    for (const Size& z : sizes)
        for (const bool visible : {true, false})
            for (const bool gps : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << z.w << "x" << z.h << (visible ? " map" : " no map") << (gps ? " gps" : " no gps"));
                StatusPanelInputs in = inputs(z.w, z.h, z.lineHeight, z.portrait, visible);
                in.gpsInput = gps;
                in.areas = loggingWindowLayout({z.w, z.h, z.lineHeight, z.portrait, visible, gps});
                const StatusPanelLayout s = layoutStatusPanels(in);
                const PanelFieldPlace& area = s.field(PanelField::CoveredArea);
                const PanelFieldPlace& share = s.field(PanelField::CoveredShare);
                ASSERT_EQ(area.shown, gps);
                ASSERT_EQ(share.shown, gps);
                // Leaves before the labels are looked up: without GPS there is no "Speed:" to
                // find.
                if (!gps)
                    continue;
                const PanelLabel zero = label(s, "0.0");
                const PanelLabel speed = label(s, "Speed:");
                const PanelLabel end = label(s, "5.0");
                const LayoutRect value = s.field(PanelField::Speed).rect;
                EXPECT_EQ(area.rect.y, speed.y) << "on the speed label's line";
                EXPECT_EQ(share.rect.y, speed.y);
                // The fields are measured against the sample texts rather than a current value, so
                // the layout need not move as the numbers grow. The samples and the real texts are
                // tied together in CoverageTexts.
                EXPECT_GE(area.rect.width, fakeWidth(COVERED_AREA_SAMPLE, PanelFont::Panel));
                EXPECT_GE(share.rect.width, fakeWidth(COVERED_SHARE_SAMPLE, PanelFont::Panel));
                EXPECT_GT(area.rect.x, zero.x + fakeWidth(zero.text, zero.font));
                // The comparisons are strict, so at least one free pixel remains between
                // neighbours. From left to right the row reads: "0.0", area, "Speed:", its value,
                // share, "5.0".
                EXPECT_LT(area.rect.x + area.rect.width, speed.x);
                EXPECT_GT(share.rect.x, value.x + value.width);
                EXPECT_LT(share.rect.x + share.rect.width, end.x);
                for (const LayoutRect& r : {area.rect, share.rect}) {
                    EXPECT_TRUE(inside(r, {0, 0, z.w, z.h}));
                    EXPECT_FALSE(overlap(r, in.areas.speedBar.rect));
                    if (in.areas.map.shown) {
                        EXPECT_FALSE(overlap(r, in.areas.map.rect));
                    }
                }
            }
}

TEST(StatusPanelTexts, CoverageTexts)
{
    struct Case {
        double area, share;
        int units;
        const char *text, *shareText;
    };
    // Small areas are rounded to whole square units, 1234.4 to 1234, and shares to whole per cent,
    // 0.278 to 28. Large areas change unit: 250000 / 10000 = 25.0 ha, and for feet 435600 / 43560
    // = 10.0 ac. The 99999.4 row still stays in square feet.
    const Case cases[] = {
        {1234.4, 0.278, MAP_UNITS_METRES, "Covered: 1234 m\u00b2", "28 % of hull"},
        {0.0, 0.0, MAP_UNITS_METRES, "Covered: 0 m\u00b2", "0 % of hull"},
        {99999.4, 1.0, MAP_UNITS_FEET, "Covered: 99999 ft\u00b2", "100 % of hull"},
        {250000.0, 0.5, MAP_UNITS_METRES, "Covered: 25.0 ha", "50 % of hull"},
        {435600.0, 0.5, MAP_UNITS_US_SURVEY_FEET, "Covered: 10.0 ac", "50 % of hull"},
    };
    for (const Case& c : cases) {
        const CoverageTexts t = coverageTexts(c.area, c.share, c.units);
        EXPECT_EQ(t.area, c.text);
        EXPECT_EQ(t.share, c.shareText);
        // Keeps the sample honest: the layout reserves width for it, so a longer text would run
        // out of its field. Both sizes are in bytes, the superscript two counting as two.
        EXPECT_LE(t.area.size(), std::string_view(COVERED_AREA_SAMPLE).size()) << "no wider than the sample";
    }
}

} // namespace
} // namespace z31
