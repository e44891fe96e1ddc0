// One position sentence becomes one value for the screen: the GPS fields, the
// speed and position fields and the map's drawings, decided here, without a
// window.
#include "logging/FixHandler.h"

#include "NmeaChecksum.h"
#include "config/SurveyConfig.h"
#include "map/MapView.h"
#include "map/TrackRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace z31 {
namespace {

// Sentences of a receiver standing still near Toronto, a second apart.
std::string gga(int second, const char* quality = "8")
{
    char body[128];
    // The second is padded to two digits but not limited, so callers keep it within 0 to 59 for a
    // valid time. Position and satellite count are constant; only time and quality differ between
    // sentences.
    std::snprintf(body, sizeof body, "GPGGA,1335%02d,4336.5940,N,07936.6403,W,%s,11,2.0,142.5,M,-35.4,M,,", second,
                  quality);
    return test::withNmeaChecksum(body);
}

TEST(FixPanelFields, SpeedFieldAndEmptyBarByUnits)
{
    // Table of one step per row. The last row in numbers: 1 ft/s is about 0.68 mph, the 5 mph bar
    // of 120 px has 24 px per mph, and trunc(4.318 * 24) leaves 103 px empty.
    struct Case {
        const char* name;
        int mapUnits, speedUnits;
        double speed; // map units per second
        double barMax;
        int barWidth;
        const char* text;
        int emptyWidth;
    };
    const Case cases[] = {
        // 4.32 km/h on a 5 km/h bar of 100 px leaves trunc(0.68 * 20) = 13 px empty.
        {"km/h", 0, 2, 1.2, 5.0, 100, " 4.32 km/h", 13},
        {"m/s, 2 of 5", 0, 0, 2.0, 5.0, 100, " 2.00 m/s", 60},
        {"faster than the bar: full", 0, 0, 9.0, 5.0, 100, " 9.00 m/s", 0},
        {"feet map, mph", 1, 3, 1.0, 5.0, 120, " 0.68 mph", 103},
    };
    for (const Case& c : cases) {
        SurveyConfig config;
        setDefaults(config);
        config.mapUnits = c.mapUnits;
        config.speedUnits = c.speedUnits;
        config.speedBarMax = c.barMax;
        TrackStep step;
        step.speed = c.speed;
        const std::optional<SpeedField> field = speedField(step, config, c.barWidth);
        // Stops the test on an empty optional, since the next checks dereference it.
        ASSERT_TRUE(field) << c.name;
        EXPECT_EQ(field->text, c.text) << c.name;
        EXPECT_EQ(field->emptyWidth, c.emptyWidth) << c.name;

        // The same step with only this flag changed, so the flag alone is what suppresses the
        // speed field.
        step.firstFix = true;
        EXPECT_FALSE(speedField(step, config, c.barWidth)) << c.name << ": no speed at the first fix";
    }
}

TEST(FixPanelFields, PositionCountText)
{
    // The count is right-aligned in five characters: 0 gets four leading spaces, 28800 fills the
    // field.
    EXPECT_EQ(positionCountText({true, 0, false}), "    0") << "Manual shows the count it does not add to";
    EXPECT_EQ(positionCountText({true, 28800, true}), "28800");
    EXPECT_FALSE(positionCountText({false, 12, false})) << "outside Logging the field is left alone";
}

// Keeps one run's config, data, map and drawing state alive across several handled sentences,
// starting in Monitoring with no fix yet. A test switches to Logging itself, normally after the
// first fix has placed the map.
class FixHandlerTest : public ::testing::Test {
protected:
    FixHandlerTest()
    {
        setDefaults(config);
        recomputeDerived(config);
        data.status.runState = RunState::Monitoring;
        data.status.mapVisible = 1;
        data.decoder.startRun(config);
        data.track.startRun();
        map.setWindowSize(202, 202);
        map.rescale();
        map.resetMap(true);
        renderer.startRun();
    }

    // Builds a fresh context per call, but it points at the fixture's members, so each fix sees
    // what earlier ones left behind. Arrival is in milliseconds.
    FixOutcome handle(const std::string& sentence, Tick arrival, bool liveDisplay = true)
    {
        FixContext ctx{data, config};
        ctx.renderer = &renderer;
        ctx.liveGrid = &liveGrid;
        ctx.liveDisplay = liveDisplay;
        ctx.speedBarWidth = 100;
        return handleFix(sentence, arrival, ctx);
    }

    // Declaration order matters: members are initialised top to bottom, and the map, renderer and
    // grid layer are each built from members above them.
    SurveyConfig config;
    RunData data;
    MapView map{config, data.track};
    TrackRenderer renderer{map, config, data.banks};
    LiveGridLayer liveGrid{map, config};
};

// A receiver walking north, about 1.85 m a sentence.
std::string walking(int second)
{
    char body[128];
    // Ten units of the fourth decimal are 0.001 minute of latitude, about 1.85 m. The four digits
    // run from 5940 at second 0 to 6530 at second 59, so they never overflow into the whole
    // minutes.
    std::snprintf(body, sizeof body, "GPGGA,1335%02d,4336.%04d,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,", second,
                  5940 + 10 * second);
    return test::withNmeaChecksum(body);
}

TEST_F(FixHandlerTest, TheFirstFixPlacesTheMapTwiceAndEnablesItsControls)
{
    const FixOutcome first = handle(gga(24), 123456);
    const FixDisplay& d = first.display;
    EXPECT_EQ(d.arrivalTick, 123456u);
    EXPECT_TRUE(d.positionShown);
    EXPECT_TRUE(d.position.valid);
    EXPECT_TRUE(d.firstFix);
    EXPECT_FALSE(d.speed) << "no speed before a second fix";
    // Placement, then a plain follow of the same fix (distance 0).
    ASSERT_EQ(d.drawings.size(), 2u);
    EXPECT_TRUE(d.drawings[0].firstPosition);
    EXPECT_TRUE(d.drawings[1].composeLiveView);
    EXPECT_FALSE(d.positionCount) << "not counted in Monitoring";
    EXPECT_FALSE(first.limitReached);

    // Same position one second later: zero speed leaves all 100 px of the bar empty, and only the
    // follow drawing remains.
    const FixDisplay next = handle(gga(25), 124456).display;
    EXPECT_FALSE(next.firstFix);
    ASSERT_TRUE(next.speed);
    EXPECT_EQ(next.speed->text, " 0.00 m/s");
    EXPECT_EQ(next.speed->emptyWidth, 100);
    EXPECT_EQ(next.drawings.size(), 1u);
}

TEST_F(FixHandlerTest, WithTheLiveDisplayHeldOnlyTheSpeedAndCountGoOn)
{
    // Uses up the first fix with the display live; otherwise the held fix would be the first one
    // and carry no speed.
    handle(gga(24), 1000);
    data.status.runState = RunState::Logging;
    const FixDisplay held = handle(gga(25), 2000, false).display;
    EXPECT_FALSE(held.positionShown);
    EXPECT_TRUE(held.drawings.empty());
    ASSERT_TRUE(held.speed);
    // Counts 1, not 2, because the earlier fix arrived in Monitoring.
    EXPECT_EQ(held.positionCount, std::optional<std::string>("    1"));
}

// The readings of each band reach the grid under the swaths with the fix
// that closes their band, before the view composes it.
TEST_F(FixHandlerTest, TheBandsReadingsGoIntoTheGridUnderTheSwaths)
{
    config.gridUnderSwaths = 1;
    handle(walking(0), 1000);
    data.status.runState = RunState::Logging;
    std::size_t spread = 0;
    for (int second = 1; second <= 5; ++second) {
        // Both readings enter the bank before the fix is handled, so that fix can close a band
        // holding them.
        data.banks.addClass(10, 42.0f, 3.0f);
        data.banks.addClass(11, 44.0f, 3.0f);
        const FixDisplay d = handle(walking(second), 1000 + 1000 * second).display;
        std::size_t readings = 0;
        for (const FixDrawing& drawing : d.drawings)
            readings += drawing.readings.size();
        EXPECT_EQ(d.liveGrid.samples, readings) << second;
        spread += d.liveGrid.samples;
    }
    // The first fix while Logging opens the bank and starts the bars; each
    // later one closes a band of two readings.
    EXPECT_EQ(spread, 8u);
    EXPECT_GT(liveGrid.grid().blockCount(), 0u);

    config.gridUnderSwaths = 0;
    data.banks.addClass(10, 42.0f, 3.0f);
    const FixDisplay off = handle(walking(6), 7000).display;
    EXPECT_EQ(off.liveGrid.samples, 0u);
    EXPECT_EQ(off.liveGrid.pending, 1u) << "off: queued for a later switch on";
}

TEST_F(FixHandlerTest, AnInvalidSentenceIsShownAndCountedButMovesNothing)
{
    data.status.runState = RunState::Logging;
    // With a limit of one, this single counted sentence must already report the limit, even though
    // its position is invalid.
    data.track.maxGpsPositions = 1;
    const FixOutcome out = handle(gga(24, "0"), 1000);
    EXPECT_FALSE(out.display.position.valid);
    EXPECT_TRUE(out.display.positionShown);
    EXPECT_FALSE(out.display.firstFix);
    EXPECT_TRUE(out.display.drawings.empty());
    // The map stays unplaced, so a later valid fix can still act as the first one.
    EXPECT_FALSE(data.track.firstFixDone);
    EXPECT_EQ(out.display.positionCount, std::optional<std::string>("    1"));
    EXPECT_TRUE(out.limitReached);
}

} // namespace
} // namespace z31
