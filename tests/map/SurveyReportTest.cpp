/*
 * Checks the report built from a survey file and the helpers that lay out its charts: histogram
 * bin width, thinned profiles and axis ticks. The helper tests pass numbers straight in. The
 * others append a header, a line header and then fixes, readings, events or bars to one string;
 * run saves it and builds the report from the file. Ticks are milliseconds, while the report gives
 * seconds, counted from tick 1000 in the tests that check them, so tick 2000 becomes 1.0.
 */
#include "map/SurveyReport.h"

#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"
#include "gps/Utm.h"

#include "NmeaChecksum.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace z31;

namespace {

// Positions near 45.39 N, 75.70 W (zone 18).
constexpr int ZONE = 18;
constexpr double E0 = 445000.0;
constexpr double N0 = 5026000.0;

using z31::test::nmeaAngle;

// What a GGA fix says about itself. The dilution is text, so that a test can send an empty field.
struct Quality {
    int fix = 4;
    int satellites = 12;
    const char* hdop = "0.8";
};

// The sentence's own time never changes, so a fix gets its time from the tick it is logged with.
std::string gga(double easting, double northing, const Quality& q)
{
    const auto g = utmToGeodetic(easting, northing, ZONE, false);
    char tail[80];
    std::snprintf(tail, sizeof tail, ",W,%d,%02d,%s,70.0,M,-34.0,M,1.0,0001", q.fix, q.satellites, q.hdop);
    return z31::test::withNmeaChecksum("GPGGA,120000.00," + nmeaAngle(g->latitude, 2) + ",N," +
                                       nmeaAngle(g->longitude, 3) + tail);
}

// Builds a survey in out. Call header first, after any change to config, and line before the
// readings that belong to it. Calling run again after out has changed rewrites the file.
class SurveyReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = z31::testing::freshTestFolder("z31-report");
        config.gpsOffsetX = 0.0;
        config.gpsOffsetY = 0.0;
        config.readingPeriod = 0.2; // speed target 0.5 m / 0.2 s = 2.5 m/s
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void header() { appendFileHeader(out, config, false, "270104_000", 0.0, 0.0, ZONE); }
    void line(const std::string& name)
    {
        appendLineHeader(out, name, "", 0.0, 2, 1.0, LocalTime{2027, 1, 4, 9, 0, 0, 0});
    }
    void fix(Tick tick, double dn, const Quality& q = {})
    {
        appendSentenceRecords(out, gga(E0, N0 + dn, q), tick, '@', '#', '!', 'p', ++counter);
    }
    void reading(Tick tick, const char* frame = "T$-4000-0120") { appendReadingRecord(out, frame, tick); }
    void event(const char* text, Tick tick) { appendEventRecord(out, text, 'X', tick); }
    // A line walked north at `speed` m/s from tick `start` for `seconds`: a
    // fix a second, a reading every 200 ms between them.
    void walk(Tick start, int seconds, double speed, double fromNorthing = 0.0)
    {
        // One more fix than seconds, so that the last readings still lie between two fixes: 10 s
        // give 11 fixes and 50 readings, the last 9.8 s after the start.
        for (int s = 0; s <= seconds; ++s) {
            fix(start + 1000u * s, fromNorthing + speed * s);
            if (s < seconds)
                for (int k = 0; k < 5; ++k)
                    reading(start + 1000u * s + 200u * k);
        }
    }

    SurveyReport run()
    {
        const auto path = dir / "survey.T31";
        std::ofstream(path, std::ios::binary) << out;
        return buildSurveyReport(path);
    }

    std::filesystem::path dir;
    std::string out;
    SurveyConfig config;
    std::int32_t counter = 0;
};

TEST_F(SurveyReportTest, LineTableFromThePlacedReadings)
{
    header();
    line("1");
    walk(1000, 10, 1.0); // 10 s at 1 m/s: slower than the target
    line("2");
    walk(20000, 5, 4.0); // 5 s at 4 m/s: all of it too fast
    line("3");
    reading(30000); // no fix: readings, but no place

    const SurveyReport r = run();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.periodFromHeader);
    EXPECT_DOUBLE_EQ(r.readingPeriod, 0.2);
    EXPECT_DOUBLE_EQ(r.speedTarget, 2.5);
    struct Want {
        const char* name;
        long readings, positioned;
        double length, duration, speed, perMetre, over;
    };
    // 50 readings 200 ms apart span 9.8 s and 9.8 m; 25 span 4.8 s and 19.2 m.
    const Want want[] = {
        {"1", 50, 50, 9.8, 9.8, 1.0, 50 / 9.8, 0.0},
        {"2", 25, 25, 19.2, 4.8, 4.0, 25 / 19.2, 1.0},
        {"3", 1, 0, 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    ASSERT_EQ(r.lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ReportLine& l = r.lines[i];
        const Want& w = want[i];
        EXPECT_EQ(l.name, w.name);
        EXPECT_EQ(l.readings, w.readings) << w.name;
        EXPECT_EQ(l.positioned, w.positioned) << w.name;
        EXPECT_NEAR(l.lengthM, w.length, 0.02) << w.name;
        EXPECT_NEAR(l.durationS, w.duration, 1e-9) << w.name;
        EXPECT_NEAR(l.meanSpeed, w.speed, 0.01) << w.name;
        EXPECT_NEAR(l.readingsPerMetre, w.perMetre, 0.01) << w.name;
        EXPECT_NEAR(l.overTargetShare, w.over, 1e-9) << w.name;
        EXPECT_EQ(l.profile.size(), static_cast<std::size_t>(w.positioned)) << w.name;
    }
    EXPECT_NEAR(r.lines[0].profile.back().distance, 9.8, 0.02);
    EXPECT_DOUBLE_EQ(r.lines[0].profile.back().value, 100.0);
    EXPECT_NEAR(r.overTargetShare, 4.8 / (9.8 + 4.8), 1e-9) << "share of the whole moving time";
}

TEST_F(SurveyReportTest, SpeedHistogramHoldsTheMovingTimeByBin)
{
    header();
    line("1");
    walk(1000, 10, 1.1);
    // Starts at 11 m, where the first walk ended, so the stop itself covers no ground.
    walk(16000, 5, 2.3, 11.0); // a stop of 5 s between: left out of the speeds
    const SurveyReport r = run();
    ASSERT_TRUE(r.ok) << r.error;
    // The top reaches 1.25 times the 2.5 m/s target: 0.2 m/s bins.
    EXPECT_DOUBLE_EQ(r.speeds.binWidth, 0.2);
    EXPECT_DOUBLE_EQ(r.speeds.targetSpeed, 2.5);
    double total = 0.0;
    for (double s : r.speeds.secs)
        total += s;
    EXPECT_NEAR(total, 9.8 + 4.8, 1e-6) << "moving time only";
    // 3.125 / 0.2 is 15.6, so 16 bins reach 3.2 m/s and the open one makes 17.
    ASSERT_EQ(r.speeds.secs.size(), 17u) << "to 3.125 m/s, and one open bin beyond";
    // Both speeds are bin middles, 1.1 / 0.2 = 5.5 and 2.3 / 0.2 = 11.5, which keeps small
    // rounding in the positions from moving time into a neighbouring bin.
    EXPECT_NEAR(r.speeds.secs[5], 9.8, 1e-6) << "1.1 m/s in the 1.0..1.2 bin";
    EXPECT_NEAR(r.speeds.secs[11], 4.8, 1e-6) << "2.3 m/s in the 2.2..2.4 bin";
}

TEST(SpeedBinWidth, SmallestRoundWidthThatFits)
{
    struct Case {
        double top;
        double width;
    };
    // At most 30 bins are wanted. A top of 1.6 would need 32 bins of 0.05, so it gets 0.1; 7.0
    // would need 35 of 0.2, so it gets 0.25. For 500 the limit gives way: a width of 5.0 makes 100
    // bins.
    for (const Case c : {Case{1.0, 0.05}, Case{1.6, 0.1}, Case{3.1, 0.2}, Case{7.0, 0.25}, Case{14.0, 0.5},
                         Case{29.0, 1.0}, Case{59.0, 2.0}, Case{500.0, 5.0}})
        EXPECT_DOUBLE_EQ(speedBinWidth(c.top, 30), c.width) << c.top;
}

TEST(ProfileForColumns, KeepsEachColumnsLowestAndHighestInOrder)
{
    // 1000 readings over 100 m, a slow rise with one spike up and one down.
    std::vector<ProfilePoint> points;
    // The spike up is at 43.7 m in column 4, value 74.37, and the one down at 81.2 m in column 8,
    // value -1.88. Taking every n-th point could miss both.
    for (int i = 0; i < 1000; ++i)
        points.push_back({i * 0.1, 20.0 + i * 0.01 + (i == 437 ? 50.0 : 0.0) - (i == 812 ? 30.0 : 0.0)});
    const std::vector<ProfilePoint> drawn = profileForColumns(points, 10);
    ASSERT_LE(drawn.size(), 20u);
    // Strictly rising distances also rule out the same point given twice.
    for (std::size_t k = 1; k < drawn.size(); ++k)
        EXPECT_LT(drawn[k - 1].distance, drawn[k].distance) << "in order along the line";
    for (int column = 0; column < 10; ++column) {
        // Finds the column's extremes afresh, from all the points and from the drawn ones. The
        // last point, at 99.9 m, would work out as column 10, so min puts it in column 9.
        double lo = 1e9, hi = -1e9, drawnLo = 1e9, drawnHi = -1e9;
        for (const ProfilePoint& p : points)
            if (std::min(9, static_cast<int>(p.distance / 99.9 * 10)) == column) {
                lo = std::min(lo, p.value);
                hi = std::max(hi, p.value);
            }
        for (const ProfilePoint& p : drawn)
            if (std::min(9, static_cast<int>(p.distance / 99.9 * 10)) == column) {
                drawnLo = std::min(drawnLo, p.value);
                drawnHi = std::max(drawnHi, p.value);
            }
        EXPECT_DOUBLE_EQ(drawnLo, lo) << column;
        EXPECT_DOUBLE_EQ(drawnHi, hi) << column;
    }

    const std::vector<ProfilePoint> few(points.begin(), points.begin() + 20);
    EXPECT_EQ(profileForColumns(few, 10).size(), 20u) << "two a column or fewer: whole";
    const std::vector<ProfilePoint> standing(50, ProfilePoint{3.0, 7.0});
    EXPECT_EQ(profileForColumns(standing, 10).size(), 1u) << "no distance: one column of equal values";
}

TEST(AxisTicks, RoundStepsInsideTheRange)
{
    struct Case {
        double lo, hi;
        int maxTicks;
        std::vector<double> ticks;
    };
    // The expected step is the smallest of the 1, 2 or 5 kind that keeps within maxTicks: 0 to 10
    // with 6 allowed takes 2, since a step of 1 gives 11 ticks. Ticks stay inside the range, so
    // 0.3 to 2.9 starts at 0.5, and a range of no width gives its one value.
    const Case cases[] = {
        {0, 10, 6, {0, 2, 4, 6, 8, 10}},
        {0, 10, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0.3, 2.9, 6, {0.5, 1, 1.5, 2, 2.5}},
        {-3, 3, 4, {-2, 0, 2}},
        {0, 480, 6, {0, 100, 200, 300, 400}},
        {11.2, 12.9, 5, {11.5, 12, 12.5}},
        {5, 5, 5, {5}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = axisTicks(c.lo, c.hi, c.maxTicks);
        ASSERT_EQ(got.size(), c.ticks.size()) << c.lo << ".." << c.hi;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.ticks[i], 1e-9) << c.lo << ".." << c.hi << " tick " << i;
    }
}

TEST_F(SurveyReportTest, GpsQualityPerFixAndGapsLongerThanTheLimit)
{
    header();
    line("1");
    fix(1000, 0, {4, 12, "0.8"});
    fix(2000, 1, {5, 9, "1.6"});
    fix(3000, 2, {0, 9, "1.6"}); // no fix: decoded, not valid
    fix(7500, 3, {2, 6, "3.2"}); // 6.5 s after the last valid fix
    fix(8500, 4, {1, 7, ""});    // an empty dilution keeps the last value
    reading(1500);

    const SurveyReport r = run();
    ASSERT_TRUE(r.ok) << r.error;
    struct Want {
        double t;
        bool valid;
        int quality, satellites;
        double dilution;
    };
    const Want want[] = {{0.0, true, 4, 12, 0.8},
                         {1.0, true, 5, 9, 1.6},
                         {2.0, false, 0, 9, 1.6},
                         {6.5, true, 2, 6, 3.2},
                         {7.5, true, 1, 7, 0.0}};
    ASSERT_EQ(r.fixes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(r.fixes[i].t, want[i].t) << i;
        EXPECT_EQ(r.fixes[i].valid, want[i].valid) << i;
        EXPECT_EQ(r.fixes[i].quality, want[i].quality) << i;
        EXPECT_EQ(r.fixes[i].satellites, want[i].satellites) << i;
        ASSERT_TRUE(r.fixes[i].dilution) << i;
        EXPECT_DOUBLE_EQ(*r.fixes[i].dilution, want[i].dilution) << i;
    }
    EXPECT_DOUBLE_EQ(r.gapLimitS, 3.0);
    // A gap runs between valid fixes, from tick 2000 to 7500, so the invalid one at 3000 does not
    // shorten it: 5.5 s, not 4.5. The steps of 1 s stay under the 3 s limit.
    ASSERT_EQ(r.gpsGaps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.gpsGaps[0].start, 1.0);
    EXPECT_DOUBLE_EQ(r.gpsGaps[0].seconds, 5.5);
    EXPECT_DOUBLE_EQ(r.longestGapS, 5.5);
}

TEST_F(SurveyReportTest, BreaksReconnectionsBatteryAndCoverageEvents)
{
    header();
    line("1");
    fix(1000, 0);
    reading(1200);
    // These four must merge into one break lasting from the first to the last of them, 2000 to
    // 2900, so 0.9 s with 4 events. The one at 9000, after a reconnection, counts as another.
    for (Tick t : {2000u, 2300u, 2600u, 2900u}) // one break, written every 300 ms
        event("1CONN BRK 1", t);
    event("1CONN RECON", 3000);
    event("1CONN BRK 1", 9000); // a second break
    event("GPS CONN BR", 9500);
    reading(10000, "T%-4800-4400"); // battery frame: 12 V and 11 V
    event("QC HOLE", 11000);
    event("QC HOLE", 12000);
    event("QC TOO FAST", 12500);
    // Bars 2 m wide, 1 m apart, then a new sequence whose first bar closes no strip.
    appendBarRecords(out, BarTags::SequenceStart, {});
    appendBarRecords(out, BarTags::FirstBar, {E0 - 1, N0, E0 + 1, N0});
    appendBarRecords(out, BarTags::NextBar, {E0 - 1, N0 + 1, E0 + 1, N0 + 1});
    // This bar is 2 m on from the last: the strips are 2 x 1 and 2 x 2, 6 square metres in all.
    appendBarRecords(out, BarTags::NextBar, {E0 - 1, N0 + 3, E0 + 1, N0 + 3});
    // The new sequence keeps the 7 m to the next bar from counting as swept, which would add 14
    // square metres.
    appendBarRecords(out, BarTags::SequenceStart, {});
    appendBarRecords(out, BarTags::FirstBar, {E0 - 1, N0 + 10, E0 + 1, N0 + 10});

    const SurveyReport r = run();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.instrumentBreaks.size(), 2u);
    EXPECT_DOUBLE_EQ(r.instrumentBreaks[0].start, 1.0);
    EXPECT_DOUBLE_EQ(r.instrumentBreaks[0].seconds, 0.9);
    EXPECT_EQ(r.instrumentBreaks[0].events, 4);
    EXPECT_DOUBLE_EQ(r.instrumentBreaks[1].start, 8.0);
    EXPECT_EQ(r.instrumentBreaks[1].events, 1);
    ASSERT_EQ(r.reconnections.size(), 1u);
    EXPECT_DOUBLE_EQ(r.reconnections[0], 2.0);
    ASSERT_EQ(r.gpsBreaks.size(), 1u);
    EXPECT_DOUBLE_EQ(r.gpsBreaks[0].start, 8.5);

    ASSERT_EQ(r.battery.size(), 1u);
    EXPECT_DOUBLE_EQ(r.battery[0].t, 9.0);
    EXPECT_DOUBLE_EQ(r.battery[0].level1, 12.0);
    EXPECT_DOUBLE_EQ(r.battery[0].level2, 11.0);
    EXPECT_EQ(r.lines[0].readings, 1) << "a battery frame is no reading";

    const std::map<std::string, long> qc{{"QC HOLE", 2}, {"QC TOO FAST", 1}};
    EXPECT_EQ(r.coverage.qcEvents, qc);
    EXPECT_EQ(r.coverage.bars, 4);
    EXPECT_NEAR(r.coverage.sweptArea, 2.0 * 3.0, 1e-6);
    EXPECT_TRUE(r.coverage.metres);
    // The coverage grid's count of the same strip, against the hull of every
    // bar end (the lone bar 10 m north widens it to 2 x 10 m).
    EXPECT_NEAR(r.coverage.coveredArea, 6.0, 0.5);
    EXPECT_NEAR(r.coverage.coveredShare, 6.0 / 20.0, 0.03);
    // The two QC HOLE events are tallied by their text above; holes still open are a separate
    // count, which they do not raise.
    EXPECT_EQ(r.coverage.holesOpen, 0);
}

TEST_F(SurveyReportTest, PeriodFromTheReadingsWhenTheHeaderHasNone)
{
    // SetUp left a period of 0.2 in config, so the 0.25 expected below shows that it is measured
    // from readings 250 ms apart. The target follows as 0.5 m / 0.25 s.
    config.surveyMode = 1; // Wheel: the header's rate is the wheel increment, no period
    header();
    line("1");
    for (Tick t = 1000; t < 3000; t += 250)
        reading(t);
    const SurveyReport r = run();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.periodFromHeader);
    EXPECT_DOUBLE_EQ(r.readingPeriod, 0.25);
    EXPECT_DOUBLE_EQ(r.speedTarget, 2.0);
}

TEST_F(SurveyReportTest, ForeignAndDamagedFiles)
{
    out = "$GPGGA,1,2,3\r\n" + std::string(40, 'x');
    SurveyReport r = run();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());

    out.clear();
    header();
    line("1");
    walk(1000, 2, 1.0);
    // The junk sits between whole records, and the reading after it must still be found: 2 s of
    // walking give 10, and the one at 4000 makes 11.
    out += std::string(27, 'x'); // no line feed in its last column
    reading(4000);
    r = run();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.damaged);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_NE(r.warnings[0].find("damaged"), std::string::npos) << r.warnings[0];
    EXPECT_EQ(r.lines[0].readings, 11) << "the whole records still count";
}

} // namespace
