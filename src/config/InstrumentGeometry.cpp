#include "config/InstrumentGeometry.h"

#include "config/SettingValues.h"

#include <algorithm>
#include <cmath>

namespace z31 {

namespace {

constexpr double STANDARD_LENGTH = 3.6;
constexpr double STANDARD_WIDTH = 0.18;
constexpr double SHORT_LENGTH = 2.0;
constexpr double SHORT_WIDTH = 0.16;

// Share of the area's width the Standard boom takes at most, and at least when
// a distant antenna forces the scale down.
constexpr double BOOM_SHARE_MAX = 0.8;
constexpr double BOOM_SHARE_MIN = 0.25;

// Direction-of-travel arrow head: 6 pixels wide, 10 long.
constexpr int ARROW_HEAD_HALF_WIDTH = 3;
constexpr int ARROW_HEAD_LENGTH = 10;

int roundPx(double v) { return static_cast<int>(std::lround(v)); }

double finiteOffset(double metres)
{
    if (std::isnan(metres))
        return 0.0;
    // Beyond a million kilometres the picture is the same; keeps the arithmetic finite.
    return std::clamp(metres, -1e9, 1e9);
}

// Extents around the instrument's centre, in pixels (y down): the boom with its
// label line above it, and the antenna mark with its label line below it.
struct Extents {
    double left, right, top, bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

struct Parts {
    double boomHalfLength; // pixels
    double boomHalfWidth;
    double antennaX; // pixels from the centre, y down
    double antennaY;
};

struct Sizes {
    double antennaHalfWidth; // the mark or its label, whichever is wider
    double antennaRadius;
    double label;
};

// The console in the boom's middle stands this many pixels proud of it.
constexpr double CONSOLE_PROUD = 3.0;

// Top of the "GPS" label line, relative to the centre. The label goes on the
// side of the mark away from the boom: above a mark ahead of the boom (clear of
// the "Tx"/"Rx" line), otherwise below it, and below the boom when the mark sits
// on it, so no label ever covers the boom.
double antennaLabelTop(const Parts& p, const Sizes& z)
{
    const double boomTop = -p.boomHalfWidth - CONSOLE_PROUD;
    if (p.antennaY < boomTop)
        return p.antennaY - z.antennaRadius - z.label;
    const double underMark = p.antennaY + z.antennaRadius + 1.0;
    const bool overBoomX = std::abs(p.antennaX) < p.boomHalfLength + z.antennaHalfWidth;
    const double underBoom = p.boomHalfWidth + CONSOLE_PROUD + 1.0;
    if (overBoomX && underMark < underBoom)
        return underBoom;
    return underMark;
}

Extents extentsOf(const Parts& p, const Sizes& z)
{
    const double labelTop = antennaLabelTop(p, z);
    Extents e;
    e.left = std::min(-p.boomHalfLength, p.antennaX - z.antennaHalfWidth);
    e.right = std::max(p.boomHalfLength, p.antennaX + z.antennaHalfWidth);
    e.top = std::min({-p.boomHalfWidth - z.label, p.antennaY - z.antennaRadius, labelTop});
    e.bottom = std::max({p.boomHalfWidth + CONSOLE_PROUD, p.antennaY + z.antennaRadius, labelTop + z.label});
    return e;
}

// The largest t in [0, 1] for which fits(t) holds, given that fits(0) does.
template <typename Fits>
double largestFitting(Fits fits)
{
    if (fits(1.0))
        return 1.0;
    double lo = 0.0;
    double hi = 1.0;
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

int clampInt(int v, int lo, int hi) { return hi < lo ? lo : std::clamp(v, lo, hi); }

GeometryPoint clampPoint(GeometryPoint p, int w, int h) { return {clampInt(p.x, 0, w - 1), clampInt(p.y, 0, h - 1)}; }

GeometryBox clampBox(GeometryBox b, int w, int h)
{
    const int x0 = clampInt(b.x, 0, w);
    const int y0 = clampInt(b.y, 0, h);
    const int x1 = clampInt(b.x + b.width, x0, w);
    const int y1 = clampInt(b.y + b.height, y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

double boomLengthMetres(int em31Type) { return em31Type == EM31_SHORT ? SHORT_LENGTH : STANDARD_LENGTH; }

double boomWidthMetres(int em31Type) { return em31Type == EM31_SHORT ? SHORT_WIDTH : STANDARD_WIDTH; }

InstrumentGeometryLayout instrumentGeometryLayout(int boxWidth, int boxHeight, int em31Type, double gpsOffsetX,
                                                  double gpsOffsetY, int labelPixels)
{
    const int w = std::max(boxWidth, 1);
    const int h = std::max(boxHeight, 1);
    InstrumentGeometryLayout out;

    // The arrow: a line from 70 % to 10 % of the height at 5 % of the width.
    const int arrowX = static_cast<int>(0.05 * w);
    out.arrowTail = {arrowX, static_cast<int>(0.7 * h)};
    out.arrowTip = {arrowX, static_cast<int>(0.1 * h)};
    out.arrowHeadLeft = {arrowX - ARROW_HEAD_HALF_WIDTH, out.arrowTip.y + ARROW_HEAD_LENGTH};
    out.arrowHeadRight = {arrowX + ARROW_HEAD_HALF_WIDTH, out.arrowTip.y + ARROW_HEAD_LENGTH};

    // The drawing area keeps clear of the arrow and of the box's edges.
    const int sideMargin = std::max(8, w / 25);
    const int areaLeft = std::max(arrowX + ARROW_HEAD_HALF_WIDTH + sideMargin, w / 10);
    const int areaTop = std::max(6, h / 10);
    const int areaRight = w - sideMargin;
    const int areaBottom = h - std::max(6, h / 10);
    out.area = {areaLeft, areaTop, std::max(areaRight - areaLeft, 1), std::max(areaBottom - areaTop, 1)};
    const double areaW = out.area.width;
    const double areaH = out.area.height;

    Sizes z;
    z.label = std::max(labelPixels, 0);
    z.antennaRadius = std::clamp(std::min(w, h) / 30, 4, 10);
    z.antennaHalfWidth = std::max(z.antennaRadius, 0.9 * z.label); // "GPS" is centred on the mark

    const double x = finiteOffset(gpsOffsetX);
    const double y = finiteOffset(gpsOffsetY);
    const double halfLength = 0.5 * boomLengthMetres(em31Type);
    const double halfWidth = 0.5 * boomWidthMetres(em31Type);

    auto partsAt = [&](double s) { return Parts{halfLength * s, halfWidth * s, x * s, -y * s}; };
    auto fits = [&](double s) {
        const Extents e = extentsOf(partsAt(s), z);
        return e.width() <= areaW && e.height() <= areaH;
    };

    // The Standard boom sets the scale for both instruments; a thin box limits it
    // through the boom's width and its label line.
    const double sMax = std::min(BOOM_SHARE_MAX * areaW / STANDARD_LENGTH,
                                 std::max(areaH - z.label - 2.0 * CONSOLE_PROUD, 1.0) / STANDARD_WIDTH);
    const double sMin = std::min(BOOM_SHARE_MIN * areaW / STANDARD_LENGTH, sMax);

    double s = sMax;
    if (!fits(sMax))
        s = fits(sMin) ? sMin + (sMax - sMin) * largestFitting([&](double t) { return fits(sMin + (sMax - sMin) * t); })
                       : sMin;
    out.pixelsPerMetre = s;

    // Pull a distant antenna in until boom, mark and labels fit the area, each
    // axis on its own, so an offset that fits stays to scale.
    Parts p = partsAt(s);
    const double ax = p.antennaX;
    p.antennaX = ax * largestFitting([&](double t) {
                     Parts q = p;
                     q.antennaX = ax * t;
                     return extentsOf(q, z).width() <= areaW;
                 });
    const double ay = p.antennaY;
    p.antennaY = ay * largestFitting([&](double t) {
                     Parts q = p;
                     q.antennaY = ay * t;
                     return extentsOf(q, z).height() <= areaH;
                 });
    out.antennaOffScale = std::abs(p.antennaX - ax) > 0.5 || std::abs(p.antennaY - ay) > 0.5;

    // Centre boom and antenna together in the area: an antenna behind (or beside)
    // the instrument shifts the boom the other way.
    const Extents e = extentsOf(p, z);
    const double cx = out.area.x + 0.5 * (areaW - e.width()) - e.left;
    const double cy = out.area.y + 0.5 * (areaH - e.height()) - e.top;
    out.centre = clampPoint({roundPx(cx), roundPx(cy)}, w, h);

    // Ends rounded on their own, so the boom never pokes past the area by rounding.
    const int boomLeft = roundPx(cx - p.boomHalfLength);
    const int boomRight = std::max(roundPx(cx + p.boomHalfLength), boomLeft + 1);
    const int boomThickness = std::max(roundPx(2.0 * p.boomHalfWidth), 3);
    out.boom = clampBox({boomLeft, roundPx(cy) - boomThickness / 2, boomRight - boomLeft, boomThickness}, w, h);

    out.antennaRadius = static_cast<int>(z.antennaRadius);
    out.antenna = clampPoint({roundPx(cx + p.antennaX), roundPx(cy + p.antennaY)}, w, h);
    out.antennaLabel = clampPoint({roundPx(cx + p.antennaX), roundPx(cy + antennaLabelTop(p, z))}, w, h);
    return out;
}

} // namespace z31
