// Whether a box of survey coordinates fits the tile slots the map may use.
#include "map/MapArea.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace z31;

namespace {

// Tiles of 100 px at 1 px per unit: column 1001 starts at x = 1, column 1000
// ends at x = 0, row 1000 starts at y = 0; usable slots are 3..1996.
TEST(MapAreaFit, CornersAgainstTheTileSlots)
{
    const MapArea a = MapArea::forMapSize(0.0, 0.0, 100, 100, 100);
    const auto fits = [&a](double e1, double n1, double e2, double n2) {
        return extentFitsMap(a, MapExtent{e1, e2, n1, n2});
    };
    EXPECT_TRUE(fits(0, 0, 0, 0));
    // x = trunc(e + 0.5), y likewise: every corner in slot 3 or 1996.
    EXPECT_TRUE(fits(-99800.4, -99701, 99600, 99699));
    EXPECT_FALSE(fits(0, 0, 99601, 0));   // x = 99601: column 1997
    EXPECT_FALSE(fits(0, 0, 99600.5, 0)); // rounds to x = 99601
    EXPECT_FALSE(fits(0, 0, 0, 99700));   // y = 99700: row 1997
    EXPECT_FALSE(fits(-99801, 0, 0, 0));  // x = -99800: column 2
    EXPECT_FALSE(fits(0, -99702, 0, 0));  // y = -99701: row 2
    EXPECT_FALSE(fits(0, 0, 1e300, 0));
    EXPECT_FALSE(fits(0, NAN, 0, 0));
    EXPECT_FALSE(extentFitsMap(MapArea::forMapSize(0, 0, 100, 0, 100), MapExtent{}));
}

} // namespace
