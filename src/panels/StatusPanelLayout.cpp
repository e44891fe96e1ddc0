#include "panels/StatusPanelLayout.h"

#include "panels/StatusPanelTexts.h"

#include <algorithm>
#include <climits>

namespace z31 {

namespace {

// Room kept free under the buttons, as in the window layout.
constexpr int BOTTOM = 16;
constexpr int EXIT_BUTTON = 2; // the top-left cell of the button grid
// Frames stand this far outside the texts they enclose.
constexpr int FRAME_PAD = 3;
// Pixels between the coverage field and the speed row's texts either side.
constexpr int COVERAGE_GAP = 12;

// Sample texts whose widths place the columns.
constexpr const char* SURVEY_NARROW_SAMPLE = "# of Stns:888999";
constexpr const char* SURVEY_NARROW_LABEL = "# of Stns:";
constexpr const char* SURVEY_WIDE_SAMPLE = "Tot Time:  00:00:00";
constexpr const char* SURVEY_WIDE_LABEL = "Tot Time:";
constexpr const char* GPS_SAMPLE = "Lon: -188 88 88.88888";
constexpr const char* SPEED_SAMPLE = "Speed: 88.56 ft/s";
constexpr const char* SLAM_SAMPLE = "R:-888.888 P:-888.888 Y:-888.888";

struct Measure {
    const StatusPanelInputs& in;
    int width(std::string_view text, PanelFont font) const { return in.measure ? in.measure(text, font) : 0; }
    int height(PanelFont font) const { return in.textHeight[static_cast<int>(font)]; }
};

LayoutRect span(int left, int right, int top, int height) { return LayoutRect{left, top, right - left, height}; }

PanelFieldPlace& at(std::array<PanelFieldPlace, PANEL_FIELD_COUNT>& fields, PanelField f)
{
    return fields[static_cast<int>(f)];
}

void place(PanelBlocks& b, PanelField f, LayoutRect rect, PanelFont font)
{
    at(b.fields, f) = PanelFieldPlace{rect, font, true};
}

std::array<int, 5> rowsUpFrom(int r5, int pitch)
{
    std::array<int, 5> rows{};
    for (int i = 4; i >= 0; --i)
        rows[i] = r5 - (4 - i) * pitch;
    return rows;
}

// Grows a block's nominal extent to hold every field and label it places,
// so a frame never cuts through a text however the fonts measure.
struct Extent {
    int left = INT_MAX, right = INT_MIN;
    void add(int l, int r) { left = std::min(left, l), right = std::max(right, r); }
};

// A field's height is its text's height, but no more than the pitch, so that
// filling one field never wipes the row below it.
int fieldHeight(const Measure& m, PanelFont font, int pitch) { return std::min(m.height(font), pitch); }

struct BlockPlace {
    std::array<int, 5> rows{};
    int pitch = 0;
    int left = 0;  // nominal extent of the block
    int right = 0; // exclusive
    // The frame stays off the neighbouring child windows (map, bars).
    int frameMin = INT_MIN;
    int frameMax = INT_MAX;
};

void addLabel(PanelBlocks& b, Extent& e, const Measure& m, std::string text, int x, int y, PanelFont font)
{
    e.add(x, x + m.width(text, font));
    b.labels.push_back(PanelLabel{std::move(text), x, y, font});
}

void addFrame(PanelBlocks& b, const BlockPlace& p, Extent e)
{
    e.add(p.left + FRAME_PAD, p.right - FRAME_PAD);
    const int left = std::max(e.left - FRAME_PAD, p.frameMin);
    const int right = std::min(e.right + FRAME_PAD, p.frameMax);
    b.frames.push_back(span(left, right, p.rows[0] - 4, p.rows[4] + p.pitch + 4 - (p.rows[0] - 4)));
}

// File, line, station, total stations and total time. The file field starts
// at the label column; every value field ends at valueEnd (exclusive).
void surveyBlock(PanelBlocks& b, const Measure& m, const BlockPlace& p, int labelCol, int valueCol, int valueEnd)
{
    Extent e;
    const auto& r = p.rows;
    place(b, PanelField::File, span(labelCol, valueEnd, r[0], fieldHeight(m, PanelFont::Panel, p.pitch)),
          PanelFont::Panel);
    addLabel(b, e, m, "Curr. Line:", labelCol, r[1], PanelFont::Panel);
    place(b, PanelField::Line, span(valueCol, valueEnd, r[1], fieldHeight(m, PanelFont::Panel, p.pitch)),
          PanelFont::Panel);
    const int valueHeight = fieldHeight(m, PanelFont::Value, p.pitch);
    addLabel(b, e, m, "Station:      ", labelCol, r[2], PanelFont::Panel);
    place(b, PanelField::Station, span(valueCol, valueEnd, r[2], valueHeight), PanelFont::Value);
    addLabel(b, e, m, "Tot. Stns:", labelCol, r[3], PanelFont::Panel);
    place(b, PanelField::TotalStations, span(valueCol, valueEnd, r[3], valueHeight), PanelFont::Value);
    addLabel(b, e, m, "Tot. Time:", labelCol, r[4], PanelFont::Panel);
    place(b, PanelField::TotalTime, span(valueCol, valueEnd, r[4], valueHeight), PanelFont::Value);
    e.add(labelCol, valueEnd);
    addFrame(b, p, e);
}

// Positions, quality with the indicator, dilution and satellites, the two
// coordinate rows and the zone. `wide` shifts the coordinate fields one pixel.
void gpsBlock(PanelBlocks& b, const Measure& m, const StatusPanelInputs& in, const BlockPlace& p, int L, bool wide)
{
    Extent e;
    const auto& r = p.rows;
    const int h = fieldHeight(m, PanelFont::Value, p.pitch);
    constexpr PanelFont P = PanelFont::Panel, V = PanelFont::Value;
    e.add(L, L + m.width(GPS_SAMPLE, P));
    if (!in.gpsInput) {
        addLabel(b, e, m, GPS_DISABLED_TEXT, L, r[2], V);
        addFrame(b, p, e);
        return;
    }

    addLabel(b, e, m, "Positions: ", L, r[0], P);
    const int positions = L + 4 + m.width("Positions: ", P);
    place(b, PanelField::Positions, span(positions, positions + m.width("88888", V), r[0], h), V);

    const int q = L + 6 + m.width("PHASE", V);
    place(b, PanelField::Quality, span(L, q - 1, r[1], h), V);
    b.indicators = {LayoutRect{q, r[1], GPS_INDICATOR_SIZE, GPS_INDICATOR_SIZE},
                    LayoutRect{q + 18, r[1], GPS_INDICATOR_SIZE, GPS_INDICATOR_SIZE}};
    b.indicatorsShown = true;
    e.add(q, q + 18 + GPS_INDICATOR_SIZE);

    const bool slam = slamInput(in.nmeaData, in.pseudoGgaSlam);
    const char* dilution = dilutionLabel(in.nmeaData, in.pseudoGgaSlam);
    const int s = L + 12 + m.width(slam ? "SLAM Conf.: 88" : "GDOP: N/A", P);
    addLabel(b, e, m, dilution, L, r[2], P);
    place(b, PanelField::Dilution, span(L + 4 + m.width(dilution, P), s - 1, r[2], h), V);
    if (showsSatellites(in.nmeaData)) {
        addLabel(b, e, m, "Sat:", s, r[2], P);
        const int sat = s + 4 + m.width("Sat:", P);
        place(b, PanelField::Satellites, span(sat, sat + m.width("88", V) + 1, r[2], h), V);
        e.add(sat, sat + m.width("88", V) + 1);
    }

    // Latitude and longitude, or northing and easting: the label picks the rectangle.
    const bool geodetic = showsGeodetic(in.nmeaData, in.coordinateDisplay);
    const int shift = wide ? 1 : 0;
    const int left = geodetic ? L + 4 + m.width("Lon:", P) + shift : L + 4 + m.width("E:", P) + shift;
    const int right = left + (geodetic ? m.width("W-888 88 88.888888", V) : m.width("-88888888.88 USft", V));
    addLabel(b, e, m, latitudeLabel(in.nmeaData, in.coordinateDisplay), L, r[3], P);
    place(b, PanelField::Latitude, span(left, right, r[3], h), V);
    addLabel(b, e, m, longitudeLabel(in.nmeaData, in.coordinateDisplay), L, r[4], P);
    place(b, PanelField::Longitude, span(left, right, r[4], h), V);
    e.add(left, right);
    if (showsZone(in.coordinateDisplay)) {
        const int z = right + 1;
        addLabel(b, e, m, "Z:", z, r[4], P);
        const int zone = z + m.width("Z:", P);
        place(b, PanelField::Zone, span(zone, zone + m.width("33", V), r[4], h), V);
        e.add(zone, zone + m.width("33", V));
    }
    addFrame(b, p, e);
}

int narrowSurveyLabel(const Measure& m, int px, int pw)
{
    return px - 18 + (pw - m.width(SURVEY_NARROW_SAMPLE, PanelFont::Panel)) / 2;
}
int narrowSurveyValue(const Measure& m, int labelCol)
{
    return labelCol + 18 + m.width(SURVEY_NARROW_LABEL, PanelFont::Panel);
}
int wideSurveyLabel(const Measure& m, int px, int half)
{
    return px + (half - m.width(SURVEY_WIDE_SAMPLE, PanelFont::Value)) / 2;
}
int wideSurveyValue(const Measure& m, int labelCol)
{
    return labelCol + 6 + m.width(SURVEY_WIDE_LABEL, PanelFont::Panel);
}
int narrowGpsLabel(const Measure& m, int px, int pw)
{
    return px - 4 + (pw - m.width(GPS_SAMPLE, PanelFont::Panel)) / 2;
}
int wideGpsLabel(const Measure& m, int gpsLeft, int half)
{
    return gpsLeft - 8 + (half - m.width(GPS_SAMPLE, PanelFont::Panel)) / 2;
}

std::array<int, 5> shifted(std::array<int, 5> rows, int by)
{
    for (int& r : rows)
        r -= by;
    return rows;
}

// Map shown: the blocks under the profile curve, narrow (stacked) up to 300
// pixels of panel width, side by side above that; portrait keeps them left of
// the bars or in the button rows.
PanelBlocks shownBlocks(const StatusPanelInputs& in, const Measure& m, const LoggingWindowLayout& a)
{
    PanelBlocks b;
    const int L = in.lineHeight;
    // The curve's column, also where the curve gave the legend beside the map its room.
    const LayoutRect& curve = a.blockColumn;
    const int px = curve.x, pw = curve.width;
    b.narrow = pw <= 300;
    BlockPlace gps, survey;
    if (!in.portrait) {
        // Clear of the map, or of the legend where it stands beside the blocks.
        gps.frameMin = px - MAP_GAP + 1;
        gps.frameMax = a.quadPhaseBars.rect.x - 1;
    }
    if (b.narrow) {
        int left = px, right = px + pw, valueEnd = px + pw - 1;
        if (in.portrait) {
            gps.pitch = L - 5;
            gps.rows = rowsUpFrom(a.buttons[EXIT_BUTTON].y - gps.pitch - 6, gps.pitch);
            left = curve.x + curve.width + 10;
            right = a.numbers.rect.x - 30;
            valueEnd = a.numbers.rect.x - 31;
        } else {
            gps.pitch = L - 4;
            gps.rows = rowsUpFrom(6 * in.height / 10 - gps.pitch - 4, gps.pitch);
        }
        gps.left = left, gps.right = right;
        survey = gps;
        survey.rows = shifted(gps.rows, 5 * gps.pitch + 10);
        const int labelCol = narrowSurveyLabel(m, left, pw);
        surveyBlock(b, m, survey, labelCol, narrowSurveyValue(m, labelCol), valueEnd);
        gpsBlock(b, m, in, gps, narrowGpsLabel(m, left, pw), false);
    } else if (in.portrait) {
        const int half = in.largeScreen ? 160 : 140;
        const int buttonHeight = a.buttons[EXIT_BUTTON].height;
        gps.pitch = L + ((2 * buttonHeight + 2) - (10 * L + 20)) / 10;
        gps.rows = rowsUpFrom(in.height - BOTTOM - gps.pitch - 4, gps.pitch);
        gps.left = px, gps.right = px + half;
        survey = gps;
        survey.rows = shifted(gps.rows, 5 * gps.pitch + 10);
        const int labelCol = wideSurveyLabel(m, px, half);
        surveyBlock(b, m, survey, labelCol, wideSurveyValue(m, labelCol), px + half - 1);
        gpsBlock(b, m, in, gps, wideGpsLabel(m, px, half), true);
    } else {
        const int half = (pw - 10) / 2;
        gps.pitch = L + 4;
        gps.rows = rowsUpFrom(6 * in.height / 10 - gps.pitch - 4, gps.pitch);
        survey = gps;
        survey.left = px, survey.right = px + half;
        const int gpsLeft = px + 10 + half;
        gps.left = gpsLeft, gps.right = gpsLeft + half;
        const int labelCol = wideSurveyLabel(m, px, half);
        surveyBlock(b, m, survey, labelCol, wideSurveyValue(m, labelCol), px + half - 1);
        gpsBlock(b, m, in, gps, wideGpsLabel(m, gpsLeft, half), true);
    }
    b.pitch = gps.pitch;
    b.gpsRows = gps.rows;
    b.surveyRows = survey.rows;
    return b;
}

// Map hidden: the two blocks side by side along the bottom, the survey block
// in the first quarter of the profile area and the GPS block in the second,
// with the narrow panel's columns. In portrait the button grid fills the
// bottom, so the blocks sit just above the button rows, left of the bars.
PanelBlocks hiddenBlocks(const StatusPanelInputs& in, const Measure& m, const LoggingWindowLayout& a)
{
    PanelBlocks b;
    b.narrow = true;
    b.pitch = in.lineHeight - 4;
    const int r5 = in.portrait ? a.buttons[EXIT_BUTTON].y - b.pitch - 6 : in.height - BOTTOM - b.pitch - 4;
    const int quarter = a.curve.rect.width / 4;
    const int px = a.curve.rect.x;

    BlockPlace survey;
    survey.pitch = b.pitch;
    survey.rows = rowsUpFrom(r5, b.pitch);
    survey.left = px + 2, survey.right = px + quarter - 2;
    BlockPlace gps = survey;
    gps.left = px + quarter + 2, gps.right = px + 2 * quarter - 2;

    const int labelCol = narrowSurveyLabel(m, px, quarter);
    surveyBlock(b, m, survey, labelCol, narrowSurveyValue(m, labelCol), survey.right - 1);
    gpsBlock(b, m, in, gps, narrowGpsLabel(m, px + quarter, quarter), false);
    b.gpsRows = b.surveyRows = survey.rows;
    return b;
}

// Run state, marker, map-layer title and map size, from y 2 to the top of the
// map (or of the curve that takes its place).
void topRow(StatusPanelLayout& s, const StatusPanelInputs& in, const Measure& m)
{
    const LayoutRect& map = in.areas.map.shown ? in.areas.map.rect : in.areas.curve.rect;
    const int x0 = map.x, w = map.width, top = map.y;
    const int runRight = x0 + 2 + m.width("Monitoring (Manual)", PanelFont::Panel);
    at(s.fields, PanelField::RunState) = {span(x0 + 1, runRight, 2, top - 2), PanelFont::Panel, true};
    const int marker = runRight + 20;
    const int markerRight = marker + 2 + m.width("MARKER", PanelFont::Value);
    at(s.fields, PanelField::Marker) = {span(marker, markerRight, 0, top), PanelFont::Value, true};

    // The map size is drawn right-aligned; the field holds the widest text it can take.
    const int sizeRight = x0 + w;
    const int sizeLeft = sizeRight - m.width("Map Size:888888 US-ft", PanelFont::Panel);
    PanelFieldPlace size{span(sizeLeft, sizeRight, 2, top - 2), PanelFont::Panel, in.mapVisible};
    size.alignRight = true;
    at(s.fields, PanelField::MapSize) = size;

    // The title is centred between the run state and the map size, kept clear of the marker.
    const int centre = (runRight + sizeLeft) / 2;
    const int half = (m.width("Review Conductivity", PanelFont::Title) + 1) / 2;
    const int left = std::max(centre - half, markerRight + 2);
    const int right = std::max(left, std::min(centre + half, sizeLeft - 2));
    PanelFieldPlace title{span(left, right, 0, top), PanelFont::Title, in.mapVisible};
    title.centred = true;
    at(s.fields, PanelField::MapLayerTitle) = title;
}

// "Speed:" and its value centred on the line above the speed bar, with the
// bar's scale at its two ends.
void speedRow(StatusPanelLayout& s, const StatusPanelInputs& in, const Measure& m)
{
    if (!in.gpsInput || !in.areas.speedBar.shown)
        return;
    const LayoutRect& bar = in.areas.speedBar.rect;
    const int L = in.lineHeight;
    const int rowTop = bar.y - L;
    const int textTop = rowTop + (L - m.height(PanelFont::Panel)) / 2;
    const int sample = m.width(SPEED_SAMPLE, PanelFont::Panel);
    const int label = m.width("Speed:", PanelFont::Panel);
    const int x = bar.x + (bar.width - sample) / 2;
    s.labels.push_back({"Speed:", x, textTop, PanelFont::Panel});
    const int left = x + 5 + label;
    at(s.fields, PanelField::Speed) = {LayoutRect{left, rowTop, 40 + sample - label, L}, PanelFont::Value, true};
    const std::string zero = speedScaleText(0.0);
    s.labels.push_back({zero, bar.x, textTop, PanelFont::Panel});
    const std::string max = speedScaleText(in.speedBarMax);
    const int maxX = bar.x + bar.width - m.width(max, PanelFont::Panel);
    // The coverage either side of the speed, between the scale's ends, each
    // where its widest text fits.
    const int h = m.height(PanelFont::Panel);
    const auto cover = [&](PanelField f, int from, int to, const char* widest) {
        if (to - from >= m.width(widest, PanelFont::Panel))
            at(s.fields, f) = {span(from, to, textTop, h), PanelFont::Panel, true};
    };
    cover(PanelField::CoveredArea, bar.x + m.width(zero, PanelFont::Panel) + COVERAGE_GAP, x - COVERAGE_GAP,
          COVERED_AREA_SAMPLE);
    cover(PanelField::CoveredShare, left + 40 + sample - label + COVERAGE_GAP, maxX - COVERAGE_GAP,
          COVERED_SHARE_SAMPLE);
    s.labels.push_back({max, maxX, textTop, PanelFont::Panel});
}

// "SLAM:" and the R, P and Y groups on one line. Landscape with the map shown:
// the free strip right of the map above the curve. Portrait: the line between
// the speed bar and the curve. Map hidden: the right half of the top row,
// which the map size and the title leave free.
void slamRow(StatusPanelLayout& s, const StatusPanelInputs& in, const Measure& m)
{
    if (!in.gpsInput || !slamInput(in.nmeaData, in.pseudoGgaSlam))
        return;
    constexpr PanelFont P = PanelFont::Panel, V = PanelFont::Value;
    const LoggingWindowLayout& a = in.areas;
    const LayoutRect& curve = a.curve.rect;
    int px = curve.x, pw = curve.width, slamX = 0, top = 0, height = 0;
    if (in.mapVisible && a.map.shown && !in.portrait) {
        slamX = a.map.rect.x + a.map.rect.width + 10;
        top = 2, height = curve.y - 2;
    } else if (in.mapVisible && a.map.shown) {
        slamX = curve.x;
        height = m.height(V);
        top = curve.y - height;
    } else {
        px = curve.x + curve.width / 2, pw = curve.width / 2;
        slamX = px;
        top = 2, height = curve.y - 2;
    }
    const int textTop = top + std::max(0, height - m.height(P)) / 2;
    const int total = m.width(SLAM_SAMPLE, V);
    const int gap = std::max(5, pw - total >= 61 ? 30 : (pw - total - 10) / 2);
    int x = std::max(px, px + (pw - total - 2 * gap) / 2);
    s.labels.push_back({"SLAM:", slamX, textTop, P});
    x = std::max(x, slamX + m.width("SLAM:", P) + 4);
    const int valueWidth = m.width("-888.888", V);
    const std::pair<const char*, PanelField> groups[] = {
        {"R:", PanelField::SlamR}, {"P:", PanelField::SlamP}, {"Y:", PanelField::SlamY}};
    for (const auto& [label, field] : groups) {
        s.labels.push_back({label, x, textTop, P});
        const int left = x + m.width(label, P);
        at(s.fields, field) = {LayoutRect{left, top, valueWidth, std::min(height, m.height(V))}, V, true};
        x = left + valueWidth + gap;
    }
}

// Three lines under the bars. In portrait the bars reach down to the button
// rows, so the lines stand in the numbers panel's column above that panel.
void instrumentBlock(StatusPanelLayout& s, const StatusPanelInputs& in, const Measure& m)
{
    const auto lines = instrumentBlockLines(in.instrumentEnabled, in.dipoleMode, in.component);
    const int pitch = in.lineHeight - 4;
    int x = 0, first = 0;
    if (in.portrait) {
        x = in.areas.numbers.rect.x;
        first = in.areas.numbers.rect.y - 4 - m.height(PanelFont::Panel) - 2 * pitch;
    } else {
        const LayoutRect& bars = in.areas.quadPhaseBars.rect;
        x = bars.x;
        first = bars.y + bars.height + 15;
    }
    for (int i = 0; i < 3; ++i)
        s.instrumentBlock.push_back({lines[i].text, x + lines[i].indent, first + i * pitch, lines[i].font});
}

// The legend's labels right of its ramp, left-aligned and clipped to the
// strip: the unit on the strip's top row, each value centred on the ramp's
// top, middle or bottom. The layout keeps half a line above and below the
// ramp, so they stay inside the strip.
void legendFields(StatusPanelLayout& s, const StatusPanelInputs& in, const Measure& m)
{
    const LoggingWindowLayout& a = in.areas;
    if (!in.mapVisible || !a.map.shown || !a.legend.shown)
        return;
    const LayoutRect& strip = a.legend.rect;
    const LayoutRect& ramp = a.legendRamp;
    const int h = std::min(m.height(PanelFont::Panel), in.lineHeight);
    const int x = ramp.x + ramp.width + LEGEND_LABEL_GAP;
    const int w = strip.x + strip.width - x;
    const std::pair<PanelField, LayoutRect> places[] = {
        {PanelField::LegendUnit, LayoutRect{strip.x, strip.y, strip.width, h}},
        {PanelField::LegendMaximum, LayoutRect{x, ramp.y - h / 2, w, h}},
        {PanelField::LegendMiddle, LayoutRect{x, ramp.y + ramp.height / 2 - h / 2, w, h}},
        {PanelField::LegendMinimum, LayoutRect{x, ramp.y + ramp.height - h / 2, w, h}}};
    for (const auto& [field, rect] : places)
        at(s.fields, field) = {rect, PanelFont::Panel, true};
    s.legendRamp = ramp;
    s.legendPlaced = true;
}

void pauseHint(StatusPanelLayout& s, const StatusPanelInputs& in, const Measure& m)
{
    s.hintArea = in.areas.pauseHint;
    const PanelFont font = in.width < 1000 ? PanelFont::Panel : PanelFont::Title;
    const auto lines = pauseHintLines(in.pauseKey);
    const int h = m.height(font);
    for (int i = 0; i < 2; ++i)
        s.hintLines[i] = {lines[i], s.hintArea.x + (s.hintArea.width - m.width(lines[i], font)) / 2,
                          s.hintArea.y + (i + 1) * h, font};
    // The warnings' lines: the hint area's last panel-font lines below the
    // two hint lines, across the area's width, two where the area has room
    // for them (two causes at once then keep their sentences), else one.
    const int lineHeight = m.height(PanelFont::Panel);
    const int top = s.hintArea.y + 3 * h + h / 2;
    const int bottom = s.hintArea.y + s.hintArea.height;
    const int rows = top + 2 * lineHeight + 4 <= bottom ? 2 : top + lineHeight <= bottom ? 1 : 0;
    if (s.hintArea.width > 0 && rows > 0) {
        const int height = rows * lineHeight;
        at(s.fields, PanelField::QualityWarnings) = {
            LayoutRect{s.hintArea.x + 2, std::max(top, bottom - height - 4), s.hintArea.width - 4, height},
            PanelFont::Panel, true};
        s.qualityWarningLines = rows;
    }
}

} // namespace

StatusPanelLayout layoutStatusPanels(const StatusPanelInputs& in)
{
    const Measure m{in};
    StatusPanelLayout s;
    // Each candidate is laid out on the window areas of its own form, whichever
    // form the window shows now.
    LoggingLayoutInput window{in.width, in.height, in.lineHeight, in.portrait, true, in.gpsInput};
    const LoggingWindowLayout withMap = in.areas.map.shown ? in.areas : loggingWindowLayout(window);
    window.gpsLayout = false;
    const LoggingWindowLayout withoutMap = in.areas.map.shown ? loggingWindowLayout(window) : in.areas;
    s.mapShown = shownBlocks(in, m, withMap);
    s.mapHidden = hiddenBlocks(in, m, withoutMap);

    const PanelBlocks& active = in.mapVisible ? s.mapShown : s.mapHidden;
    s.fields = active.fields;
    s.labels = active.labels;
    s.indicators = active.indicators;
    s.indicatorsShown = active.indicatorsShown;
    s.frames = active.frames;
    topRow(s, in, m);
    speedRow(s, in, m);
    slamRow(s, in, m);
    instrumentBlock(s, in, m);
    legendFields(s, in, m);
    pauseHint(s, in, m);
    return s;
}

} // namespace z31
