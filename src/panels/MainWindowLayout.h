// Size and placement of the main window and of its ten command buttons, from
// the screen and client sizes. Pure arithmetic: the widgets draw the results.
#pragma once

#include "platform/LayoutRect.h"

#include <array>

namespace z31 {

// The taskbar allowance taken off the screen height.
inline constexpr int TASKBAR_ALLOWANCE = 38;

struct MainWindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool portrait = false; // the usable height is not smaller than the width
    bool operator==(const MainWindowGeometry&) const = default;
};

// The window's outer size and screen position for a screen of screenWidth x
// screenHeight pixels: the whole screen less the taskbar, replaced (both sides
// together) by 800 x 1242 / 640 x 986 in portrait or 1280 x 762 / 800 x 562 in
// landscape when it is too large or too small, then centred.
MainWindowGeometry mainWindowGeometry(int screenWidth, int screenHeight);

// Portrait: client height > 1000; landscape: client width > 1024 or height > 900.
bool isLargeScreen(bool portrait, int clientWidth, int clientHeight);

// Line height of the panel font: its height + 2.
constexpr int lineHeightFor(int fontHeight) { return fontHeight + 2; }

inline constexpr int MAIN_BUTTON_COUNT = 10;
using MainButtonRects = std::array<LayoutRect, MAIN_BUTTON_COUNT>;

// The ten command buttons (index 0 Logging .. 9 Exit) in the client area:
// two rows of four under a wide Logging/Exit row on portrait screens, two
// columns of five on landscape screens at least 1000 wide, else one column.
MainButtonRects mainButtonLayout(bool portrait, int clientWidth, int clientHeight);

// Pixel height of the buttons' font: 24 (portrait) or 28 (landscape) when the
// client width or height exceeds 1100, else 18. The weight is always 600.
int mainButtonFontHeight(bool portrait, int clientWidth, int clientHeight);

// Where the start screen's parts go. Texts are given as boxes (top-left and
// size) from their measured widths and line heights.
struct StartScreenTextSizes {
    int makerWidth = 0, makerHeight = 0;     // "Quorvan Software Inc.", panel font
    int productWidth = 0, productHeight = 0; // "Zandor31", 28/600 landscape or 48/800 portrait
    int versionWidth = 0, versionHeight = 0; // "Version 2.30", panel font
};

struct StartScreenLayout {
    int frameInset = 12;    // the frame lines run this far inside the client edges
    int cornerDiameter = 6; // small circles at the frame's corners
    LayoutRect maker;       // blue maker line
    LayoutRect product;     // grey product name
    LayoutRect version;     // blue version text
    LayoutRect summaryBox;  // "Geometry Setup" box: settings summary and instrument drawing
};

StartScreenLayout startScreenLayout(bool portrait, int clientWidth, int clientHeight, const MainButtonRects& buttons,
                                    const StartScreenTextSizes& text);

} // namespace z31
