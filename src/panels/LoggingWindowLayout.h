// Where the logging window's child windows and buttons go, from the main
// window's client size, the line height, the orientation and whether the GPS
// layout is in use. Pure arithmetic in pixels, integer and truncating; the
// widgets place themselves from the result. The layout is taken when logging
// starts and when the GPS layout changes, never at a resize.
#pragma once

#include "platform/LayoutRect.h"

#include <array>

namespace z31 {

// The outer margin around the logging window's contents.
inline constexpr int LOGGING_MARGIN = 20;
// Width of the bars area and of the numbers panel.
inline constexpr int PANEL_WIDTH = 110;
inline constexpr int SPEED_BAR_HEIGHT = 8;
inline constexpr int CHANNEL_SELECTOR_SIZE = 14;
// Right of the map, and right of the colour legend's strip beside it.
inline constexpr int MAP_GAP = 6;
// Between the ramp and its value labels.
inline constexpr int LEGEND_LABEL_GAP = 4;

// The legend strip's width for a line height L: a ramp of L - 2, the label
// gap and 3 L + 6 for the labels, room for "-100.00" in the panel font.
constexpr int legendStripWidth(int lineHeight) { return 4 * lineHeight + 8; }

struct LoggingLayoutInput {
    int width = 0;      // client width of the main window
    int height = 0;     // client height
    int lineHeight = 0; // status font height + 2
    bool portrait = false;
    bool gpsLayout = false; // GPS input was on at start or when GPS Port Setup last said OK
    bool gpsInput = false;  // GPS input now: the speed bar is shown without the GPS layout only then
};

// The nine map buttons, in identifier order (470..478).
enum MapButton {
    MAP_LEFT,
    MAP_RIGHT,
    MAP_UP,
    MAP_DOWN,
    MAP_ZOOM_IN,
    MAP_ZOOM_OUT,
    MAP_FIT_ALL,
    MAP_ENTER_REVIEW,
    MAP_EXIT_REVIEW,
    MAP_BUTTON_COUNT
};

struct PlacedWindow {
    LayoutRect rect;
    bool shown = true;
    bool operator==(const PlacedWindow&) const = default;
};

struct LoggingWindowLayout {
    PlacedWindow map;
    PlacedWindow speedBar;
    PlacedWindow curve;
    // The column the status blocks under the curve are laid out in: the
    // curve's left edge and width, or the curve's place before it gave the
    // legend its room.
    LayoutRect blockColumn;
    PlacedWindow quadPhaseBars; // the left half of the bars area
    PlacedWindow inPhaseBars;   // the right half
    PlacedWindow numbers;
    // The button sets share their places: index 0 "&File" / "&Go", 1 "Map &Size" /
    // "&QLine", 2 "E&xit", 3 "&Menu".
    std::array<LayoutRect, 4> buttons{};
    LayoutRect pause;
    // Where the pause hint goes while PAUSE is shown: the part of the button
    // area that PAUSE leaves free (above it, or left of it in the one-row form).
    LayoutRect pauseHint;
    std::array<PlacedWindow, MAP_BUTTON_COUNT> mapButtons{};
    std::array<LayoutRect, 2> channelSelectors{};
    // The colour legend beside the map: a strip MAP_GAP right of it,
    // legendStripWidth wide. In landscape the curve gives it room (the strip
    // as tall as the curve) while the curve keeps more than 300 pixels; else,
    // and always in portrait, the map's side gives it (the strip as tall as
    // the map). Placed whenever the map is, so that a new colour-map view
    // needs no new layout; shown with GPS input. The ramp stands at its left,
    // below the unit's row and half a line clear of the strip's ends, so the
    // labels centred on its top and bottom stay inside.
    PlacedWindow legend{{}, false};
    LayoutRect legendRamp;
    // Colour steps handed to the colour scales: the bars' height in the GPS
    // layout, the curve's without it.
    int colourSteps = 0;
    // Every button's font: 28 pixels when either side exceeds 1100, else 18.
    int buttonFontHeight = 18;
};

LoggingWindowLayout loggingWindowLayout(const LoggingLayoutInput& in);

} // namespace z31
