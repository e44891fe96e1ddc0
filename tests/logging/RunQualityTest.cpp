// The live quality checks on a run's own roads: a recorded battery frame and
// the position sentences reach the checks while Logging, and each warning is
// an event record, a sound within its hold-off and the checks' status line.
#include "NmeaChecksum.h"
#include "OldLineFile.h"
#include "RunTestSupport.h"

#include "datafile/SurveyFileInfo.h"
#include "map/MapView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace z31::testing {
namespace {

using ::testing::ElementsAre;

long countRecords(const std::vector<std::string>& records, const std::string& start)
{
    return std::count_if(records.begin(), records.end(), [&](const std::string& r) { return r.rfind(start, 0) == 0; });
}

long countClips(const std::vector<std::string>& clips, std::string_view clip)
{
    return std::count(clips.begin(), clips.end(), std::string(clip));
}

// GGA of second `second` with fix quality `quality`, 11 satellites.
std::string gga(int second, int quality)
{
    char body[128];
    std::snprintf(body, sizeof body, "GPGGA,1335%02d,4336.5940,N,07936.6403,W,%d,11,2.0,142.5,M,-35.4,M,,", second,
                  quality);
    return z31::test::withNmeaChecksum(body);
}

using RunQuality = RunFixture;

TEST_F(RunQuality, LowBatteryIsRecordedShownAndSoundsOncePerHoldOff)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    ASSERT_NE(run->qualityChecks(), nullptr);
    // Battery frames (status '3'): 3880 counts are 9.7 V, 4800 are 12.0 V.
    feedFrame("T3-3880-3880"); // low: written, shown, sounds
    feedFrame("T3-3880-3880"); // still low within the hold-off: nothing new
    feedFrame("T3-4800-4760"); // fresh pack: the line clears
    feedFrame("T3-3880-3880"); // low again within the hold-off: shown, neither written nor sounded
    run->pause();

    const std::vector<std::string> recs = records(folder() / "240517_000.T31");
    EXPECT_EQ(countRecords(recs, "XQC BATT"), 1) << "one warning a hold-off, however the cause flickers";
    // The file's summary (z31 info) counts them among its events.
    std::string error;
    const std::optional<SurveyFileInfo> info = readSurveyFileInfo(folder() / "240517_000.T31", error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->events.at("QC BATT"), 1);
    EXPECT_EQ(countClips(alerts.clips(), SOUND_QC_BATT), 1);
    EXPECT_EQ(alerts.clips().size(), 1u) << "the battery's own clip only";
    EXPECT_THAT(view.of("quality"), ElementsAre("Battery low: 9.7 V (warning below 10.0 V)", "",
                                                "Battery low: 9.7 V (warning below 10.0 V)"));
}

TEST_F(RunQuality, NothingIsCheckedOutsideLogging)
{
    make();
    startWithFrame();
    feedFrame("T3-3880-3880"); // Monitoring: shown only
    EXPECT_EQ(run->qualityChecks(), nullptr);
    EXPECT_TRUE(view.of("quality").empty());
    EXPECT_TRUE(alerts.clips().empty());
}

// An appended file's checks are made at File from the bars it holds: its
// earlier ground is counted and shown before Go. A new file's checks start
// empty at its first Go.
TEST_F(RunQuality, AnAppendedFilesChecksStartFromItsBars)
{
    const std::filesystem::path old = folder() / "OLD.T31";
    {
        DataFile earlier(clock, fixedLocalTime);
        ASSERT_TRUE(earlier.create(old));
        ASSERT_TRUE(earlier.writeFileHeader(config, false, 0.0, 0.0, -9));
        ASSERT_TRUE(earlier.writeBarRecords(BarTags::SequenceStart));
        for (int i = 0; i <= 20; ++i) // 1 m by 10 m
            ASSERT_TRUE(earlier.writeBarRecords(i == 0 ? BarTags::FirstBar : BarTags::NextBar,
                                                {100.0, 0.5 * i, 101.0, 0.5 * i}));
        ASSERT_TRUE(earlier.close());
    }
    files.result = 1;
    files.existingFile = old;
    make();
    startWithFrame();
    toStandBy();
    ASSERT_NE(run->qualityChecks(), nullptr) << "made at File";
    EXPECT_NEAR(run->qualityChecks()->coverage().coveredArea(), 10.0, 0.5);
    EXPECT_THAT(view.of("coverage"), ElementsAre("Covered: 10 m\u00b2 | 100 % of hull"));
    run->go();
    EXPECT_NEAR(run->qualityChecks()->coverage().coveredArea(), 10.0, 0.5) << "kept at Go";
    EXPECT_EQ(view.of("coverage").size(), 1u) << "shown again only when it changes";
    run->exitLogging(1);
    run.reset();

    view.clear();
    files.result = 0;
    make();
    startWithFrame();
    toStandBy();
    EXPECT_EQ(run->qualityChecks(), nullptr);
    EXPECT_TRUE(view.of("coverage").empty());
    run->go();
    EXPECT_THAT(view.of("coverage"), ElementsAre("Covered: 0 m\u00b2 | 0 % of hull"));
}

class RunGpsQuality : public RunFixture {
protected:
    RunGpsQuality()
    {
        config.gpsInput = 1;
        config.gpsMaskEnabled = 1;
        config.gpsMinQuality = 3;   // above the plain fixes fed here
        config.gpsAudioWarning = 0; // only the quality check's own sound
    }
};

// File on an appended survey queues its placed readings for the map's grid
// under the swaths, whether the grid is shown or not; a new file queues none.
TEST_F(RunGpsQuality, AnAppendedFilesReadingsAreQueuedForTheLiveGridAtFile)
{
    const std::filesystem::path old = folder() / "OLD.T31";
    std::ofstream(old, std::ios::binary) << test::oldLineFile();
    MapView map(config, data.track);
    LiveGridLayer layer(map, config);
    liveGrid = &layer;
    files.result = 1;
    files.existingFile = old;
    make();
    startWithFrame();
    toStandBy();
    EXPECT_EQ(layer.grid().earlierPending(), 19u) << "the old line's readings but its battery frame";
    EXPECT_EQ(layer.grid().blockCount(), 0u) << "queued only: the grid is off";
    run->exitLogging(1);
    run.reset();

    layer.clear();
    files.result = 0;
    make();
    startWithFrame();
    toStandBy();
    EXPECT_EQ(layer.grid().pending(), 0u);
}

TEST_F(RunGpsQuality, PositionsBelowTheMaskForTheGpsPoorTimeWarnOnce)
{
    QualitySettings q;
    q.gpsPoorTime = 5.0;
    make();
    run->setQualitySettings(q);
    startWithFrame();
    toStandBy();
    run->go();
    const Tick t0 = 2'000'000;
    for (int s = 0; s <= 6; ++s)
        run->onGpsPosition(gga(10 + s, 1), t0 + static_cast<Tick>(s) * 1000);
    ASSERT_FALSE(view.fixes.empty());
    ASSERT_FALSE(view.fixes.back().position.maskMet);
    run->onGpsPosition(gga(17, 4), t0 + 7000); // meets the mask again
    run->pause();

    EXPECT_EQ(countRecords(records(folder() / "240517_000.T31"), "XQC GPS"), 1);
    EXPECT_EQ(countClips(alerts.clips(), SOUND_QC_GPS), 1);
    EXPECT_EQ(countClips(alerts.clips(), SOUND_GPSWARNING), 0) << "the mask's own warning is off";
    ASSERT_EQ(run->qualityChecks()->gpsPoorStretches().size(), 1u);
    EXPECT_EQ(run->qualityChecks()->gpsPoorStretches()[0].start, t0);
    EXPECT_EQ(run->qualityChecks()->gpsPoorStretches()[0].end, t0 + 7000);
    EXPECT_THAT(view.of("quality"), ElementsAre("GPS below the warning mask for 5 s", ""));
}

using SessionQuality = SessionFixture;

TEST_F(SessionQuality, ReadsItsSettingsBesideTheSettingsFile)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: no file
        double batteryLow;
        std::string message;
    };
    const std::string path = (folder_ / "Zandor31Quality.txt").string();
    const Case cases[] = {
        {"first run: no file", nullptr, 10.0, ""},
        {"read whole", "batteryLow = 10.8\n", 10.8, ""},
        {"damaged line", "batteryLow = 10.8\nholdOffGps = never\n", 10.8,
         "Quality settings file damaged, defaults used: " + path + " line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_ / "Zandor31Quality.txt");
        if (c.text) {
            std::ofstream out(folder_ / "Zandor31Quality.txt", std::ios::binary);
            out << c.text;
        }
        makeSession();
        EXPECT_DOUBLE_EQ(session->qualitySettings().batteryLow, c.batteryLow);
        EXPECT_DOUBLE_EQ(session->qualitySettings().holdOffGps, 30.0);
        EXPECT_EQ(session->qualitySettingsMessage(), c.message);
        session.reset();
    }
}

} // namespace
} // namespace z31::testing
