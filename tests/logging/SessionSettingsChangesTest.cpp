// The session's side of a settings change: what the run derives from the
// settings follows (class width, the map's scale), Map Size is checked against
// the map, and a colour map chosen in review is for the picture only.
#include "RunTestSupport.h"

#include "logging/LoggingSession.h"
#include "map/ColourScale.h"

#include <gtest/gtest.h>

namespace z31::testing {
namespace {

// Puts settings changes through one real session and compares the returned change mask, the config
// record and the values the session derives from it. Derived and run values are computed before
// makeSession(), so the session starts on a complete record. saved() sees only that the settings
// file exists, not when it was written, so a step that must prove a new write, or the lack of one,
// calls forgetFile() first.
class SessionSettingsChanges : public SessionFixture {
protected:
    SessionSettingsChanges()
    {
        recomputeDerived(config);
        initRunValues(config);
        makeSession();
    }

    bool saved() const { return std::filesystem::exists(settings.path()); }
    void forgetFile() { std::filesystem::remove(settings.path()); }
};

TEST_F(SessionSettingsChanges, ReadingScalesMoveTheClassWidth)
{
    // The class width comes from the scale of the map in view: 600 - 100 = 500 shared among
    // COLOUR_CLASSES. The inphase texts do not enter into it.
    const int mask = session->apply(ReadingScalesValues{{"100", "600", "-25.0", "25.0"}});
    EXPECT_EQ(mask, CHANGED_READING_SCALES | CHANGED_COLOUR_SCALE);
    EXPECT_DOUBLE_EQ(session->classWidth(), 500.0 / COLOUR_CLASSES);
    EXPECT_TRUE(saved());
}

TEST_F(SessionSettingsChanges, ColourMapChosenLiveIsSavedInReviewItIsNot)
{
    EXPECT_EQ(session->chooseColourMap(config.colourMapView), 0);
    EXPECT_FALSE(saved());

    EXPECT_EQ(session->chooseColourMap(VIEW_INPHASE), CHANGED_COLOUR_MAP_VIEW);
    EXPECT_EQ(config.colourMapView, VIEW_INPHASE);
    EXPECT_DOUBLE_EQ(session->classWidth(), (config.inphaseMax - config.inphaseMin) / COLOUR_CLASSES);
    EXPECT_TRUE(saved());

    // Without this removal the file saved by the live choice above would hide whether the review
    // choice writes one.
    forgetFile();
    session->enterReview();
    EXPECT_EQ(session->chooseColourMap(VIEW_CONDUCTIVITY), CHANGED_COLOUR_MAP_VIEW);
    EXPECT_FALSE(saved());
    EXPECT_DOUBLE_EQ(session->classWidth(), (config.inphaseMax - config.inphaseMin) / COLOUR_CLASSES);
    session->exitReview();
    EXPECT_EQ(config.colourMapView, VIEW_INPHASE);
}

TEST_F(SessionSettingsChanges, MapSizeSaysWhatToDrawAgain)
{
    struct Case {
        const char* size;
        const char* interval;
        int mask;
        int mapSize;
        double gridInterval;
    } cases[] = {
        {"20.9", "2.00", CHANGED_MAP_SIZE, 20, 2.0},
        {"20", "3", CHANGED_GRID_INTERVAL, 20, 3.0},
        {"20", "3", 0, 20, 3.0},
        {"10", "0.1", CHANGED_MAP_SIZE | CHANGED_GRID_INTERVAL, 10, GRID_INTERVAL_MIN},
    };
    // The rows build on each other through the same config: the third repeats the second and so
    // gives mask 0, yet still saves. "20.9" keeps its whole part, and "0.1" is raised to
    // GRID_INTERVAL_MIN.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size + std::string(" ") + c.interval);
        forgetFile();
        EXPECT_EQ(session->apply(MapSizeValues{c.size, c.interval, config.cursorBandIndex}), c.mask);
        EXPECT_EQ(config.mapSize, c.mapSize);
        EXPECT_DOUBLE_EQ(config.gridInterval, c.gridInterval);
        EXPECT_TRUE(saved());
    }
}

TEST_F(SessionSettingsChanges, MapDisplayWithANewSizeRescalesTheMap)
{
    MapDisplayValues v;
    v.mapGridType = config.mapGridType;
    v.cursorSize = config.cursorSize;
    v.positionSize = config.positionSize;
    v.cursorColour = config.cursorColour;
    v.positionColour = config.positionColour;
    v.mapUnits = config.mapUnits;
    v.colourMapView = config.colourMapView;
    v.mapSizeText = "80";
    v.mapSwathIndex = config.mapSwathIndex;
    v.gridIntervalText = twoDecimalsText(config.gridInterval);
    v.linesAngleText = twoDecimalsText(config.linesAngle);
    // Taken before apply(), which changes it: size 80 must halve the scale.
    const double pixelsPerUnit = session->map().pixelsPerUnit();
    EXPECT_EQ(session->apply(v), CHANGED_MAP_SIZE);
    EXPECT_DOUBLE_EQ(session->map().pixelsPerUnit(), pixelsPerUnit / 2);
    EXPECT_EQ(session->map().recentrePending, 1);
    EXPECT_TRUE(saved());
}

} // namespace
} // namespace z31::testing
