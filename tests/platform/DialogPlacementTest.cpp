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

} // namespace
} // namespace z31
