// Where the logging window's status texts go: the top row (run state, marker,
// map-layer title, map size), the survey and GPS blocks, the speed row, the
// SLAM row, the instrument settings block and the pause hint. Positions come
// from the window areas and from the widths of sample texts measured in the
// panel fonts, so the panels fit any screen and font size; the UI supplies the
// measurements and draws into the rectangles.
//
// Both candidate layouts of the blocks (map shown: beside the map under the
// curve; map hidden: along the bottom) are computed each time, and `active`
// is the one matching mapVisible, so Toggle View only has to select again.
#pragma once

#include "panels/LoggingWindowLayout.h"
#include "platform/LayoutRect.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

// The three panel fonts: labels (14 or 16 pixels, weight 400), values (the same
// height, weight 700) and the map-layer title (20 pixels, weight 200).
enum class PanelFont { Panel, Value, Title };
inline constexpr int PANEL_FONT_COUNT = 3;

enum class PanelField {
    RunState,
    MapLayerTitle,
    Marker,
    MapSize,
    File,
    Line,
    Station,
    TotalStations,
    TotalTime,
    Positions,
    Quality,
    Dilution,
    Satellites,
    // Latitude, or northing when the row is labelled "N:"; the label decides
    // which of the two rectangles the field takes.
    Latitude,
    // Longitude, or easting under "E:".
    Longitude,
    Zone,
    Speed,
    SlamR,
    SlamP,
    SlamY,
    // The colour legend's labels beside its ramp: the scale's unit on the
    // strip's top row, its maximum, middle and minimum at the ramp's top,
    // middle and bottom.
    LegendUnit,
    LegendMaximum,
    LegendMiddle,
    LegendMinimum,
    // The live quality warnings, most recent cause first, on the line or two
    // under the pause hint (the operator looks at the PAUSE button while
    // walking); panels/WarningLines.h fits the causes to them.
    QualityWarnings,
    // The ground the swath covered, on the speed row left of "Speed:", and
    // its share of the hull right of the speed (there is a speed row
    // whenever there are bars).
    CoveredArea,
    CoveredShare,
};
inline constexpr int PANEL_FIELD_COUNT = static_cast<int>(PanelField::CoveredShare) + 1;

inline constexpr int PANEL_FRAME_RADIUS = 10;
inline constexpr int GPS_INDICATOR_SIZE = 13;

// The panel font's and the bold value font's height in pixels: larger on a
// large screen. Map labels are drawn in the panel font too.
constexpr int panelFontHeight(bool largeScreen) { return largeScreen ? 16 : 14; }

// Width in pixels of a text drawn in a font.
using PanelTextMeasure = std::function<int(std::string_view, PanelFont)>;

struct StatusPanelInputs {
    int width = 0;      // client width of the main window (and of the logging window)
    int height = 0;     // client height
    int lineHeight = 0; // L: panel font height + 2
    bool portrait = false;
    bool largeScreen = false;
    bool mapVisible = false;
    // The window's areas as they are laid out now.
    LoggingWindowLayout areas;

    // Settings the labels depend on.
    int nmeaData = 1;
    int coordinateDisplay = 0;
    bool pseudoGgaSlam = false;
    bool gpsInput = true;
    bool instrumentEnabled = true;
    int dipoleMode = 0;
    int component = 0;
    int pauseKey = 0;
    double speedBarMax = 5.0; // in speedUnits

    PanelTextMeasure measure;
    std::array<int, PANEL_FONT_COUNT> textHeight{}; // by PanelFont
};

struct PanelFieldPlace {
    LayoutRect rect;
    PanelFont font = PanelFont::Value;
    bool shown = false;
    // Drawn right-aligned (map size) or centred (map-layer title) in its rectangle.
    bool alignRight = false;
    bool centred = false;
};

// A fixed text drawn at paint: the cell's top-left corner at (x, y).
struct PanelLabel {
    std::string text;
    int x = 0;
    int y = 0;
    PanelFont font = PanelFont::Panel;
    bool operator==(const PanelLabel&) const = default;
};

// One candidate placement of the survey and GPS blocks.
struct PanelBlocks {
    bool narrow = false; // stacked blocks (panel 300 pixels wide or less)
    int pitch = 0;
    std::array<int, 5> gpsRows{}; // row tops r1..r5 of the GPS block
    std::array<int, 5> surveyRows{};
    std::array<PanelFieldPlace, PANEL_FIELD_COUNT> fields{}; // only the block fields are set
    std::vector<PanelLabel> labels;
    std::array<LayoutRect, 2> indicators{}; // the two GPS indicator circle boxes
    bool indicatorsShown = false;
    std::vector<LayoutRect> frames; // rounded rectangles (radius 10) round each block
};

struct StatusPanelLayout {
    PanelBlocks mapShown;
    PanelBlocks mapHidden;

    // What the window draws now: the selected blocks plus the top row, the
    // speed row and the SLAM row.
    std::array<PanelFieldPlace, PANEL_FIELD_COUNT> fields{};
    std::vector<PanelLabel> labels;
    std::array<LayoutRect, 2> indicators{};
    bool indicatorsShown = false;
    std::vector<LayoutRect> frames;

    // Drawn at paint in the panel font (bold for the disabled instrument).
    std::vector<PanelLabel> instrumentBlock;

    // The colour legend's ramp, placed with its label fields wherever the
    // window shows the legend's strip; whether it is drawn follows the
    // colour-map view.
    LayoutRect legendRamp;
    bool legendPlaced = false;

    // The pause hint: cleared as a whole, two centred lines when shown.
    LayoutRect hintArea;
    std::array<PanelLabel, 2> hintLines{};
    // The panel-font lines of the warnings' field (1 or 2; 0 when not shown),
    // its rectangle as high as they are.
    int qualityWarningLines = 0;

    const PanelFieldPlace& field(PanelField f) const { return fields[static_cast<int>(f)]; }
};

StatusPanelLayout layoutStatusPanels(const StatusPanelInputs& in);

} // namespace z31
