/*
 * Checks the list of loaded background files and the check for columns chosen twice. The list
 * fills its slots from 0 upwards without gaps: a removal hands back the removed slots, moves the
 * kept ones down in order and leaves empty slots behind them. The column check stands apart from
 * the list and works on the settings alone. slotNamed() supplies slots that can be told apart, so
 * whole slots can be compared.
 */
#include "map/BackgroundList.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

// The number goes into every field, so a slot that moved without one of its fields would not
// compare equal. For 4 the last two fields are 4 and 1.
BackgroundSlot slotNamed(int i)
{
    return {"FILE" + std::to_string(i) + ".TXT", "FILE" + std::to_string(i) + "TXT.$0" + std::to_string(i), i, i % 3};
}

TEST(BackgroundList, RemovingMiddleSlotsMovesTheKeptDownWithTheirStyleAndType)
{
    BackgroundList list;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(list.add(slotNamed(i)));
    const std::vector<BackgroundSlot> removed = list.remove({false, true, true, false});
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0], slotNamed(1));
    EXPECT_EQ(removed[1], slotNamed(2));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.slot(0), slotNamed(0));
    EXPECT_EQ(list.slot(1), slotNamed(3));
    // Slots past the count can still be read, here 2 and 3 with a count of 2.
    EXPECT_EQ(list.slot(2), BackgroundSlot{}) << "freed slots are empty";
    EXPECT_EQ(list.slot(3), BackgroundSlot{});
}

TEST(BackgroundList, AnEleventhFileIsRefusedAndClearFreesAll)
{
    BackgroundList list;
    for (int i = 0; i < MAX_BACKGROUND_FILES; ++i)
        ASSERT_TRUE(list.add(slotNamed(i)));
    EXPECT_TRUE(list.full());
    // A refused add must change nothing, so the count and the last slot are checked after it.
    EXPECT_FALSE(list.add(slotNamed(10)));
    EXPECT_EQ(list.count(), MAX_BACKGROUND_FILES);
    EXPECT_EQ(list.slot(9), slotNamed(9));

    const std::vector<BackgroundSlot> all = list.clear();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front(), slotNamed(0));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.slot(0), BackgroundSlot{});
    EXPECT_TRUE(list.add(slotNamed(5)));
    EXPECT_EQ(list.slot(0), slotNamed(5));
}

TEST(BackgroundList, RemovingNothingOrPastTheEndKeepsTheList)
{
    BackgroundList list;
    list.add(slotNamed(0));
    list.add(slotNamed(1));
    // The marks for slots 2 and 3 lie past the two files in the list and are ignored.
    EXPECT_TRUE(list.remove({false, false, true, true}).empty());
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.slot(1), slotNamed(1));
}

TEST(BackgroundList, ColumnChecksGiveEveryCoincidenceInOrder)
{
    const std::string both = "Same column selected for Longitude and Latitude. Please correct.";
    const std::string utm = "Same column selected for UTM coordinates. Please correct.";
    const std::string eastLabel = "Same column selected for Longitude and Label. Please correct.";
    const std::string northLabel = "Same column selected for Latitude and Label. Please correct.";
    struct Case {
        int easting, northing, labels, coordinates;
        std::vector<std::string> texts;
    };
    // Coordinates 0 gives the Longitude and Latitude wording for equal coordinate columns, 1 and 2
    // the UTM wording. The label messages keep their wording in both. With 4, 4, 4 all three pairs
    // coincide, so three messages come in this fixed order.
    const Case cases[] = {
        {0, 1, 2, 0, {}},          {0, 0, 2, 0, {both}},       {3, 3, 2, 1, {utm}},
        {0, 1, 0, 1, {eastLabel}}, {0, 1, 1, 0, {northLabel}}, {4, 4, 4, 2, {utm, eastLabel, northLabel}},
    };
    for (const Case& c : cases) {
        SurveyConfig config;
        config.backgroundEastingColumn = c.easting;
        config.backgroundNorthingColumn = c.northing;
        config.backgroundLabelsColumn = c.labels;
        config.backgroundCoordinates = c.coordinates;
        std::vector<std::string> texts;
        for (const MapMessage& m : backgroundColumnErrors(config)) {
            EXPECT_EQ(m.title, "COORDINATES ERROR");
            texts.push_back(m.text);
        }
        EXPECT_EQ(texts, c.texts) << c.easting << " " << c.northing << " " << c.labels;
    }
}

} // namespace
} // namespace z31
