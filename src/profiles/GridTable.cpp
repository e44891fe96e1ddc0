#include "profiles/GridTable.h"

#include <cmath>
#include <cstdlib>

namespace z31 {

namespace {

constexpr int LAST_SLOT = 9;
// A ratio at least this large uses the one-fifth step; it also stands in for
// a ratio that cannot be computed (zero line on a window edge).
constexpr int LARGE_RATIO = 5;

void fourFixedLines(GridTable& t, int n)
{
    t[0] = 4;
    const double fifths[] = {0.2, 0.4, 0.6, 0.8};
    for (int i = 0; i < 4; ++i)
        t[static_cast<std::size_t>(i) + 1] = truncPixel(n - (n + 1) * fifths[i]);
}

// trunc(x + 0.5) of a side ratio; anything not finite or huge counts as large.
int roundedRatio(double x)
{
    if (!std::isfinite(x) || x >= LARGE_RATIO)
        return LARGE_RATIO;
    return static_cast<int>(x + 0.5);
}

} // namespace

int truncPixel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= PIXEL_ROW_LIMIT)
        return PIXEL_ROW_LIMIT;
    if (v <= -PIXEL_ROW_LIMIT)
        return -PIXEL_ROW_LIMIT;
    return static_cast<int>(v);
}

int profileRow(double scaleMax, double value, double pixelsPerUnit)
{
    return truncPixel((scaleMax - value) * pixelsPerUnit);
}

int computeGridTable(GridTable& t, int n, double a, double b, double c)
{
    t.fill(0);
    if (a >= 0 || b <= 0) {
        fourFixedLines(t, n);
        return a >= 0 ? SCALE_POSITIVE : SCALE_NEGATIVE;
    }
    // NaN limits fall through to here too; every trunc below is guarded.
    const int z = truncPixel(b * c);
    t[1] = z;
    int r = 0;
    double shortSide = 0.0, longSide = 0.0;
    if (z < n / 2) { // zero in the upper half
        r = z > 0 ? roundedRatio(static_cast<double>(n - z) / z) : LARGE_RATIO;
        shortSide = std::fabs(b);
        longSide = std::fabs(a);
    } else {
        r = n - z > 0 ? roundedRatio(static_cast<double>(z) / (n - z)) : LARGE_RATIO;
        shortSide = std::fabs(a);
        longSide = std::fabs(b);
    }
    if (r <= 0) {
        fourFixedLines(t, n);
        return SCALE_SPANS_ZERO;
    }
    const double d = r == 1 ? shortSide / 4 : r <= 4 ? longSide / r : longSide / 5;

    std::size_t i = 2;
    for (int k = 1; i <= LAST_SLOT; ++k, ++i) {
        const int y = truncPixel((b - k * d) * c);
        if (y <= 0)
            break; // this slot goes to the first line below zero
        t[i] = y;
    }
    for (int k = 1; i <= LAST_SLOT; ++k, ++i) {
        const int y = truncPixel((b + k * d) * c);
        if (y >= n)
            break;
        t[i] = y;
    }
    t[0] = static_cast<int>(i) - 1;
    return SCALE_SPANS_ZERO;
}

} // namespace z31
