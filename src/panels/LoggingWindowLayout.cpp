#include "panels/LoggingWindowLayout.h"

#include <algorithm>

namespace z31 {

namespace {

constexpr int M = LOGGING_MARGIN;
constexpr int GAP = 2;
// Room kept free under the buttons (the window frame's bottom edge).
constexpr int BOTTOM = 16;
// Button indices of the shared sets.
constexpr int FIRST = 0, SECOND = 1, EXIT = 2, MENU = 3;
// A curve this wide or narrower stacks the status blocks under it.
constexpr int STACKED_PANEL_WIDTH = 300;

LayoutRect rect(int x, int y, int w, int h) { return LayoutRect{x, y, w, h}; }

// The bars area splits into two windows of (110 - 2) / 2 pixels with a 2-pixel gap.
void placeBars(LoggingWindowLayout& l, int x, int y, int height)
{
    const int half = (PANEL_WIDTH - GAP) / 2;
    l.quadPhaseBars.rect = rect(x, y, half, height);
    l.inPhaseBars.rect = rect(x + half + GAP, y, half, height);
}

// The 2 x 2 grid of the button sets: "E&xit" top left, "Map &Size" / "&QLine"
// bottom left, "&Menu" top right, "&File" / "&Go" bottom right; 2 pixels
// between rows and between columns.
void placeGrid(LoggingWindowLayout& l, int x0, int y0, int cellWidth, int cellHeight)
{
    const int right = x0 + cellWidth + GAP;
    const int lower = y0 + cellHeight + GAP;
    l.buttons[EXIT] = rect(x0, y0, cellWidth, cellHeight);
    l.buttons[SECOND] = rect(x0, lower, cellWidth, cellHeight);
    l.buttons[MENU] = rect(right, y0, cellWidth, cellHeight);
    l.buttons[FIRST] = rect(right, lower, cellWidth, cellHeight);
}

// Left, Right, Up, Down in two rows of height mh ending above the bottom
// margin; Enter/Exit Review on the first button row; the zoom buttons
// stacked over the button block, hidden.
void placeMapButtons(LoggingWindowLayout& l, const LoggingLayoutInput& in, int x, int mw, int mh, int y0,
                     const LayoutRect& block)
{
    const int upper = in.height - BOTTOM - 2 * mh - GAP;
    const int lower = in.height - BOTTOM - mh;
    l.mapButtons[MAP_LEFT] = {rect(x, upper, mw, mh), true};
    l.mapButtons[MAP_RIGHT] = {rect(x + mw + GAP, upper, mw, mh), true};
    l.mapButtons[MAP_UP] = {rect(x, lower, mw, mh), true};
    l.mapButtons[MAP_DOWN] = {rect(x + mw + GAP, lower, mw, mh), true};
    l.mapButtons[MAP_ENTER_REVIEW] = {rect(x, y0, 2 * mw + GAP, mh), true};
    l.mapButtons[MAP_EXIT_REVIEW] = {rect(x, y0, 2 * mw + GAP, mh), false};
    for (int i = 0; i < 3; ++i)
        l.mapButtons[MAP_ZOOM_IN + i] = {rect(block.x, block.y + i * (mh + GAP), block.width, mh), false};
}

// Without the GPS layout the map buttons wait, hidden, at the right end of the curve area.
void parkMapButtons(LoggingWindowLayout& l, const LayoutRect& curve, int lineHeight)
{
    const int width = 2 * PANEL_WIDTH / 3;
    for (int i = 0; i < MAP_BUTTON_COUNT; ++i)
        l.mapButtons[i] = {rect(curve.x + curve.width - width, curve.y + i * (lineHeight + GAP), width, lineHeight),
                           false};
}

// Where the legend's room comes from in landscape. The map's side is the
// window's height less the rows under it, and the column right of the map
// holds the curve over the status blocks and the map buttons. The curve
// gives the room (it starts that much further right, the legend beside the
// map's top as tall as the curve) while it keeps more than the stacked
// panel's width; the blocks and buttons under it keep the whole column. A
// squarer window's column is narrower than that already: there the map's
// side gives up the room and the legend stands as tall as the map.
bool curveGivesLegendRoom(int column, int legendRoom) { return column - legendRoom > STACKED_PANEL_WIDTH; }

// The strip right of the map, `height` tall, and the ramp in it: the unit's
// row on top, then half a line (room for half the maximum's label), the
// ramp, half a line for the minimum's.
void placeLegend(LoggingWindowLayout& l, int lineHeight, int height, bool shown)
{
    const LayoutRect& map = l.map.rect;
    const LayoutRect strip = rect(map.x + map.width + MAP_GAP, map.y, legendStripWidth(lineHeight), height);
    l.legend = {strip, shown};
    const int half = (lineHeight + 1) / 2;
    const int top = strip.y + lineHeight + half;
    l.legendRamp = rect(strip.x, top, lineHeight - 2, strip.y + strip.height - half - top);
}

void placeChannelSelectors(LoggingWindowLayout& l, int lineHeight)
{
    for (int i = 0; i < 2; ++i)
        l.channelSelectors[i] = rect(l.numbers.rect.x - 17, l.numbers.rect.y + (i + 2) * lineHeight + 10,
                                     CHANNEL_SELECTOR_SIZE, CHANNEL_SELECTOR_SIZE);
}

LoggingWindowLayout landscape(const LoggingLayoutInput& in)
{
    LoggingWindowLayout l;
    const int W = in.width, H = in.height, L = in.lineHeight;
    const int upper = 6 * H / 10; // trunc(0.6 H), exactly
    const int strip = 5 * L - 10;
    const int N = 4 * L + 10;
    const int panelX = W - PANEL_WIDTH - M;
    const int barsGap = 7 * L / 2; // trunc(3.5 L)
    const int barsHeight = upper - N - M - barsGap;
    const int curveArea = W - PANEL_WIDTH - 3 * M;
    l.numbers.rect = rect(panelX, upper - N, PANEL_WIDTH, N);

    if (in.gpsLayout) {
        const int fullSide = H - M - 8 - L - 16;
        const int column = curveArea - fullSide - MAP_GAP;
        const int columnX = M + fullSide + MAP_GAP;
        const int legendRoom = legendStripWidth(L) + MAP_GAP;
        const bool curveGives = curveGivesLegendRoom(column, legendRoom);
        const int side = curveGives ? fullSide : fullSide - legendRoom;
        l.map.rect = rect(M, M, side, side);
        // Under the map and a legend beside it alike.
        l.speedBar.rect = rect(M, M + side + L + 2, fullSide, SPEED_BAR_HEIGHT);
        // A panel of 300 pixels or less stacks the survey block over the GPS
        // block, which needs the shorter curve also on a window wider than 1000.
        const bool stacked = W <= 1000 || column <= STACKED_PANEL_WIDTH;
        const int curveHeight = stacked ? upper - 2 * strip - M : upper - strip - M;
        const int height = std::min(barsHeight, curveHeight);
        const int shift = curveGives ? legendRoom : 0;
        l.curve.rect = rect(columnX + shift, M, column - shift, height);
        l.blockColumn = rect(columnX, M, column, height);
        placeLegend(l, L, curveGives ? height : side, in.gpsInput);
        placeBars(l, panelX, M, height);
        l.colourSteps = height;

        const int y0 = upper + L - 2;
        const int rowHeight = (H - upper - L - 16) / 2;
        const int extra = W <= 800 ? column / 3 : column / 2;
        const int x0 = panelX - extra;
        const int blockWidth = PANEL_WIDTH + extra - 2;
        placeGrid(l, x0, y0, blockWidth / 2, rowHeight);
        const int mh = (H - y0 - 4 - 16) / 3;
        l.pause = rect(x0, H - 16 - 2 * mh - 2, blockWidth, 2 * mh + 2);
        const int mw = (column - extra) / 2 + 6;
        placeMapButtons(l, in, columnX, mw, mh, y0, rect(x0, y0, blockWidth, 0));
    } else {
        l.map.shown = false;
        l.speedBar = {rect(M, H - strip - 32, curveArea, SPEED_BAR_HEIGHT), in.gpsInput};
        const int curveHeight = H - M - strip - 8 - 16 - L - 8;
        l.curve.rect = rect(M, M, curveArea, curveHeight);
        l.blockColumn = l.curve.rect;
        l.numbers.rect.y = M + curveHeight - N;
        placeBars(l, panelX, M, l.numbers.rect.y - M - barsGap);
        l.colourSteps = curveHeight;

        const int x0 = M + curveArea / 2 + M;
        const int cellWidth = (panelX + PANEL_WIDTH - x0 - 6) / 4;
        const int y0 = H - 16 - 5 * L + 8;
        const int order[4] = {EXIT, SECOND, MENU, FIRST};
        for (int slot = 0; slot < 4; ++slot)
            l.buttons[order[slot]] = rect(x0 + slot * (cellWidth + GAP), y0, cellWidth, 5 * L - 8);
        l.pause = rect(panelX + PANEL_WIDTH - 2 * cellWidth, y0, 2 * cellWidth, 5 * L - 8);
        parkMapButtons(l, l.curve.rect, L);
    }
    placeChannelSelectors(l, L);
    return l;
}

LoggingWindowLayout portrait(const LoggingLayoutInput& in)
{
    LoggingWindowLayout l;
    const int W = in.width, H = in.height, L = in.lineHeight;
    const int N = 4 * L + 10;
    const int full = W - 2 * M;
    // Portrait: the map spans the window's width and the rows under it have
    // no room to spare, so the map's side gives up the legend's strip and its
    // gap, and every row under the map moves up as much (the button rows
    // grow). The map hidden, the curve takes the whole width.
    const int side = in.gpsLayout ? full - legendStripWidth(L) - MAP_GAP : full;
    const int panelX = W - PANEL_WIDTH - M;
    const int barsX = panelX - PANEL_WIDTH - 30;
    const int speedY = M + side + L + 2;
    const int y1 = speedY + 8 + L - 2;
    const int bandHeight = N + 3 * L;

    if (in.gpsLayout) {
        l.map.rect = rect(M, M, side, side);
        placeLegend(l, L, side, in.gpsInput);
        // Under the map and the legend alike.
        l.speedBar.rect = rect(M, speedY, full, SPEED_BAR_HEIGHT);
        l.curve.rect = rect(M, y1, barsX - 30 - M, bandHeight);
        l.numbers.rect = rect(panelX, y1 + 3 * L, PANEL_WIDTH, N);
        l.colourSteps = bandHeight;
    } else {
        l.map.shown = false;
        l.curve.rect = rect(M, M, side, side);
        l.speedBar = {rect(M, speedY, full, SPEED_BAR_HEIGHT), in.gpsInput};
        l.numbers.rect = rect(panelX, speedY + 8 + 4 * L - 2, PANEL_WIDTH, N);
        l.colourSteps = side;
    }
    placeBars(l, barsX, y1, bandHeight);
    l.blockColumn = l.curve.rect;

    const int y0 = l.numbers.rect.y + N + L;
    const int rowHeight = (H - y0 - 2 - 16) / 2;
    const int cellWidth = in.gpsLayout ? (W - 4 - 140) / 4 : (l.curve.rect.width - 2) / 2;
    const int x0 = in.gpsLayout ? W - 2 * cellWidth - 2 - M : M;
    placeGrid(l, x0, y0, cellWidth, rowHeight);
    const int ph = (H - y0 - 4 - 16) / 3;
    l.pause = rect(x0, H - 16 - 2 * ph - 2, 2 * cellWidth + 2, 2 * ph + 2);
    if (in.gpsLayout) {
        // The status blocks stand stacked at the left edge of the button rows
        // (160 pixels wide on a large screen, 140 otherwise); the map buttons
        // take the rows between them and the button grid.
        const int blocks = H > 1000 ? 160 : 140;
        const int x = M + blocks + 40; // the zone after a UTM easting reaches past the block
        const int mw = (x0 - x - 2 * GAP) / 2;
        placeMapButtons(l, in, x, mw, ph, y0, rect(x0, y0, 2 * cellWidth + 2, 0));
    } else {
        parkMapButtons(l, l.curve.rect, L);
    }
    placeChannelSelectors(l, L);
    return l;
}

} // namespace

LoggingWindowLayout loggingWindowLayout(const LoggingLayoutInput& in)
{
    LoggingWindowLayout l = in.portrait ? portrait(in) : landscape(in);
    const LayoutRect& first = l.buttons[EXIT];
    if (l.pause.y > first.y)
        l.pauseHint = rect(l.pause.x, first.y, l.pause.width, l.pause.y - first.y - GAP);
    else
        l.pauseHint = rect(first.x, first.y, l.pause.x - first.x - GAP, l.pause.height);
    l.buttonFontHeight = in.width > 1100 || in.height > 1100 ? 28 : 18;
    return l;
}

} // namespace z31
