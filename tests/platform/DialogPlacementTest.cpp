#include "platform/DialogPlacement.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

TEST(DialogPlacement, CentredAndAFractionDown)
{
    const LayoutRect owner{100, 50, 1280, 762};
    EXPECT_EQ(placeDialog(owner, 400, 300, 0.25), (LayoutPoint{100 + 440, 50 + 115}));
    EXPECT_EQ(placeDialog(owner, 400, 300, 0.1), (LayoutPoint{540, 50 + 46}));
    // A dialog wider than its owner is still centred on it.
    EXPECT_EQ(placeDialog(LayoutRect{0, 0, 300, 200}, 500, 100, 0.1), (LayoutPoint{-100, 10}));
}

// The map's display dialogs go a fraction of the owner's whole height down,
// whatever their own height; the readings scales also 50 pixels right.
TEST(DialogPlacement, AFractionOfTheOwnersHeightAndRightOfCentre)
{
    const LayoutRect owner{100, 50, 1280, 762};
    struct Case {
        const char* name;
        DialogPlace place;
        int width, height;
        LayoutPoint expected;
    };
    const Case cases[] = {
        {"map size, an eighth", DialogPlace::ofOwnerHeight(1.0 / 8.0), 400, 300, {540, 50 + 95}},
        {"display options, a seventh", DialogPlace::ofOwnerHeight(1.0 / 7.0), 400, 600, {540, 50 + 108}},
        {"readings scales", DialogPlace::ofOwnerHeight(1.0 / 7.0, 50), 400, 300, {590, 50 + 108}},
        {"background files, a tenth", DialogPlace::ofOwnerHeight(0.1), 600, 500, {440, 50 + 76}},
        {"a bare fraction stays of the free height", DialogPlace(0.25), 400, 300, {540, 50 + 115}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeDialog(owner, c.width, c.height, c.place), c.expected) << c.name;
}

} // namespace
} // namespace z31
