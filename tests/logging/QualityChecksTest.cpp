#include "logging/HoldOff.h"
#include "logging/QualityChecks.h"
#include "logging/QualityTexts.h"

#include "DataFileFixture.h"

#include "config/SurveyConfig.h"
#include "map/FileSwathBars.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace z31;

namespace {

QualitySettings settings()
{
    QualitySettings s;
    s.readingSpacing = 0.5;
    s.fastWindow = 3.0;
    s.gpsPoorTime = 5.0;
    s.batteryLow = 10.0;
    s.holdOffFast = 30.0;
    s.holdOffHole = 30.0;
    s.holdOffGps = 30.0;
    s.holdOffBattery = 30.0;
    return s;
}

BarPlacement barAt(double easting, double northing, bool north)
{
    BarPlacement p;
    p.kind = BarPlacement::Kind::NextBar;
    const double side = north ? 0.5 : -0.5;
    p.bar = BarEnds{easting - side, northing, easting + side, northing};
    return p;
}

// A north-south pass of bars 0.5 m apart with a 1 m swath.
std::vector<QualityWarning> walkPass(QualityChecks& checks, double easting, bool north, Tick& tick)
{
    std::vector<QualityWarning> warnings;
    checks.onBarPlacement(tick, BarPlacement{});
    for (int i = 0; i <= 20; ++i) {
        const double n = north ? 0.5 * i : 10.0 - 0.5 * i;
        for (QualityWarning& w : checks.onBarPlacement(tick, barAt(easting, n, north)))
            warnings.push_back(w);
        tick += 500;
    }
    return warnings;
}

} // namespace

TEST(HoldOff, SoundsAtOnceThenOnlyAfterTheHoldOff)
{
    struct Case {
        const char* name;
        Tick start;
    };
    const Case cases[] = {{"from zero", 0}, {"across the tick wrap", 0xFFFFFFFFu - 40000u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldOff h(30000);
        const Tick t = c.start;
        EXPECT_TRUE(h.due(t));
        EXPECT_FALSE(h.due(t + 1));
        EXPECT_FALSE(h.due(t + 29999));
        EXPECT_TRUE(h.due(t + 30000));
        EXPECT_FALSE(h.due(t + 59999));
        EXPECT_TRUE(h.due(t + 60000));
    }
}

TEST(QualityChecks, TooFastAgainstTheReadingSpacing)
{
    struct Case {
        const char* name;
        double spacing; // m between successive readings, 4 readings a second
        bool fast;
    };
    const Case cases[] = {
        {"just under", 0.499, false},
        {"at the target", 0.5, false},
        {"just over", 0.501, true},
        {"standing", 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualityChecks checks(settings(), 1.0);
        std::optional<QualityWarning> last;
        for (int i = 0; i < 20; ++i)
            if (auto w = checks.onReading(static_cast<Tick>(1000 + 250 * i), c.spacing * i))
                last = w;
        EXPECT_EQ(last.has_value(), c.fast);
        EXPECT_EQ(checks.active(QualityCause::TooFast), c.fast);
        if (c.fast) {
            EXPECT_EQ(last->eventText, "QC FAST");
            EXPECT_EQ(last->statusText, "Too fast: readings 0.50 m apart (target 0.50 m)");
            EXPECT_TRUE(last->sound);
        }
    }
}

TEST(QualityChecks, TooFastNeedsTwoSpacingsAndForgetsOutsideTheWindow)
{
    QualityChecks checks(settings(), 1.0);
    EXPECT_FALSE(checks.onReading(0, 0.0));
    EXPECT_FALSE(checks.onReading(250, 2.0)); // one jump alone
    EXPECT_TRUE(checks.onReading(500, 4.0));
    // Standing still: the fast readings leave the 3 s window and the cause clears.
    for (Tick t = 750; t <= 4000; t += 250)
        checks.onReading(t, 4.0);
    EXPECT_FALSE(checks.active(QualityCause::TooFast));
}

TEST(QualityChecks, TooFastFromTheFixesTheReadingsFallBetween)
{
    // A fix a second, four readings a second: the readings between two fixes
    // share its place, and the spacing is what the walking speed gives.
    struct Case {
        const char* name;
        double speed; // m/s
        bool fast;
    };
    const Case cases[] = {
        {"1.8 m/s: 0.45 m a reading", 1.8, false},
        {"2.0 m/s: 0.5 m a reading", 2.0, false},
        {"2.5 m/s: 0.625 m a reading", 2.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualityChecks checks(settings(), 1.0);
        bool warned = false;
        for (Tick t = 0; t <= 10000; t += 250) {
            if (t % 1000 == 0)
                checks.onTrackPosition(500000.0 + c.speed * t / 1000.0, 4000000.0);
            warned = checks.onRecordedReading(t).has_value() || warned;
        }
        EXPECT_EQ(warned, c.fast);
        EXPECT_EQ(checks.active(QualityCause::TooFast), c.fast);
    }
}

TEST(QualityChecks, PersistentCauseSoundsOncePerHoldOff)
{
    // Too fast from t0 on, 1 m between readings 250 ms apart, plus a reading
    // one millisecond before the hold-off ends. The cause arises at t0 (the
    // third reading) and persists: only the hold-off lets it warn again.
    const Tick t0 = 10000;
    std::vector<Tick> ticks;
    for (Tick t = t0 - 500; t <= t0 + 60000; t += 250) {
        if (t == t0 + 30000)
            ticks.push_back(t0 + 29999);
        ticks.push_back(t);
    }
    QualityChecks checks(settings(), 1.0);
    std::vector<std::pair<Tick, bool>> warned; // tick from t0, sound
    double along = 0.0;
    for (Tick t : ticks) {
        if (const auto w = checks.onReading(t, along))
            warned.emplace_back(w->tick - t0, w->sound);
        along += 1.0;
    }
    const std::vector<std::pair<Tick, bool>> expected{{0, true}, {30000, true}, {60000, true}};
    EXPECT_EQ(warned, expected);
}

TEST(QualityChecks, GpsBelowTheMaskForTheDuration)
{
    struct Case {
        const char* name;
        Tick poorFor; // ms from the first poor fix to the last one
        bool warns;
    };
    const Case cases[] = {
        {"just under", 4999, false},
        {"at the duration", 5000, true},
        {"just over", 5001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualityChecks checks(settings(), 1.0);
        EXPECT_FALSE(checks.onFix(0, true));
        EXPECT_FALSE(checks.onFix(1000, false));
        std::optional<QualityWarning> w = checks.onFix(1000 + c.poorFor, false);
        EXPECT_EQ(w.has_value(), c.warns);
        EXPECT_FALSE(checks.onFix(7000, true));
        if (c.warns) {
            EXPECT_EQ(w->eventText, "QC GPS");
            EXPECT_EQ(w->statusText, "GPS below the warning mask for 5 s");
            EXPECT_EQ(w->tick, 1000 + c.poorFor);
            ASSERT_EQ(checks.gpsPoorStretches().size(), 1u);
            EXPECT_EQ(checks.gpsPoorStretches()[0].start, 1000u);
            EXPECT_EQ(checks.gpsPoorStretches()[0].end, 7000u);
            EXPECT_FALSE(checks.gpsPoorStretches()[0].open);
        } else {
            EXPECT_TRUE(checks.gpsPoorStretches().empty());
        }
        EXPECT_FALSE(checks.active(QualityCause::GpsQuality));
    }
}

TEST(QualityChecks, GpsPoorStretchesAreSeparateAndAGoodFixRestartsTheCount)
{
    QualityChecks checks(settings(), 1.0);
    checks.onFix(0, false);
    checks.onFix(4000, false);
    checks.onFix(4500, true);                // 4.5 s poor: no stretch
    EXPECT_FALSE(checks.onFix(5000, false)); // counting starts again
    EXPECT_FALSE(checks.onFix(9999, false));
    EXPECT_TRUE(checks.onFix(10000, false));
    checks.onFix(11000, true);
    checks.onFix(20000, false);
    checks.onFix(26000, false);
    ASSERT_EQ(checks.gpsPoorStretches().size(), 2u);
    EXPECT_EQ(checks.gpsPoorStretches()[0].start, 5000u);
    EXPECT_EQ(checks.gpsPoorStretches()[0].end, 11000u);
    EXPECT_EQ(checks.gpsPoorStretches()[1].start, 20000u);
    EXPECT_TRUE(checks.gpsPoorStretches()[1].open);
}

TEST(QualityChecks, BatteryAgainstTheThreshold)
{
    struct Case {
        const char* name;
        double first; // volts
        double second;
        bool low;
    };
    const Case cases[] = {
        {"fresh pack", 12.0, 11.9, false},
        {"just over", 10.01, 10.2, false},
        {"at the threshold", 10.0, 10.0, false},
        {"just under", 9.99, 10.5, true},
        {"the lower level counts", 11.0, 9.99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualityChecks checks(settings(), 1.0);
        const auto w = checks.onBatteryFrame(500, c.first, c.second);
        EXPECT_EQ(w.has_value(), c.low);
        if (c.low) {
            EXPECT_EQ(w->eventText, "QC BATT");
            EXPECT_EQ(w->statusText, "Battery low: 10.0 V (warning below 10.0 V)");
        }
    }
}

TEST(QualityChecks, AHoleWarnsOnceAndGoesAwayWhenFilled)
{
    QualityChecks checks(settings(), 1.0); // hole width: half the swath
    Tick tick = 0;
    EXPECT_TRUE(walkPass(checks, 0.0, true, tick).empty());
    const std::vector<QualityWarning> second = walkPass(checks, 2.0, false, tick);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].eventText, "QC HOLE");
    EXPECT_EQ(second[0].statusText, "Coverage hole: 1.00 m gap beside the line (allowed 0.50 m)");
    EXPECT_TRUE(second[0].sound);
    EXPECT_TRUE(checks.active(QualityCause::CoverageHole));
    EXPECT_EQ(checks.statusLine(), second[0].statusText);

    EXPECT_TRUE(walkPass(checks, 1.0, true, tick).empty());
    EXPECT_FALSE(checks.active(QualityCause::CoverageHole));
    EXPECT_TRUE(checks.coverage().holes().empty());
    EXPECT_EQ(checks.statusLine(), "");
}

TEST(QualityChecks, SecondHoleWithinTheHoldOffIsShownButSilent)
{
    QualitySettings s = settings();
    s.holdOffHole = 60.0;
    QualityChecks checks(s, 1.0);
    Tick tick = 0;
    walkPass(checks, 0.0, true, tick);
    const auto first = walkPass(checks, 2.0, false, tick);
    const auto second = walkPass(checks, 4.0, true, tick); // 21 bars of 0.5 s later: within 60 s
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(first[0].sound);
    EXPECT_FALSE(second[0].sound);
    EXPECT_EQ(checks.coverage().holes().size(), 2u);
}

// An appended file: the checks start from the bars the file holds, so a new
// line walked a gap beside an old one finds the hole between them (and not
// without the file's bars), and the covered area counts the old ground. The
// old bars warn of nothing themselves.
class AppendedCoverage : public test::DataFileTest {};

TEST_F(AppendedCoverage, TheFilesBarsAreTheGroundTheNewLinesAreCheckedAgainst)
{
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 0.0, 0.0, 31));
    // The old line: north along easting 0, a 1 m swath, bars 0.5 m apart.
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    for (int i = 0; i <= 20; ++i)
        ASSERT_TRUE(file.writeBarRecords(i == 0 ? BarTags::FirstBar : BarTags::NextBar, {-0.5, 0.5 * i, 0.5, 0.5 * i}));
    ASSERT_TRUE(file.close());

    QualityChecks checks(settings(), 1.0);
    ASSERT_TRUE(forEachSwathBar(file.path(), [&](const SwathBar& b) { checks.addEarlierBar(b); }));
    EXPECT_NEAR(checks.coverage().coveredArea(), 10.0, 0.5) << "1 m by 10 m";
    EXPECT_TRUE(checks.coverage().holes().empty());
    EXPECT_EQ(checks.statusLine(), "");

    // The new line 2 m east, back south: a 1 m gap beside the old line.
    Tick tick = 0;
    const std::vector<QualityWarning> warnings = walkPass(checks, 2.0, false, tick);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].cause, QualityCause::CoverageHole);
    EXPECT_EQ(warnings[0].statusText, "Coverage hole: 1.00 m gap beside the line (allowed 0.50 m)");
    ASSERT_EQ(checks.coverage().holes().size(), 1u);
    EXPECT_NEAR(checks.coverage().holes()[0].boxMin.easting, 0.5, 0.2) << "between the two lines";
    EXPECT_NEAR(checks.coverage().holes()[0].boxMax.easting, 1.5, 0.2);
    EXPECT_NEAR(checks.coverage().coveredArea(), 20.0, 1.0) << "both lines";
    EXPECT_NEAR(checks.coverage().coveredShare(), 20.0 / 30.0, 0.05) << "of the hull of both lines";

    QualityChecks fresh(settings(), 1.0);
    Tick t = 0;
    EXPECT_TRUE(walkPass(fresh, 2.0, false, t).empty()) << "without the file's bars the line is alone";
}

TEST(QualityChecks, StatusLineShowsTheMostRecentCauseFirst)
{
    QualityChecks checks(settings(), 1.0);
    checks.onBatteryFrame(100, 9.5, 9.6);
    checks.onFix(200, false);
    checks.onFix(5200, false);
    EXPECT_EQ(checks.statusLine(), "GPS below the warning mask for 5 s; Battery low: 9.5 V (warning below 10.0 V)");
    checks.onFix(5300, true);
    EXPECT_EQ(checks.statusLine(), "Battery low: 9.5 V (warning below 10.0 V)");
}

TEST(QualityTexts, EventTextsTagsAndClipsAreDistinct)
{
    std::set<std::string_view> events, tags, clips;
    for (const QualityCauseTexts& t : QUALITY_TEXTS) {
        EXPECT_EQ(&qualityTexts(t.cause), &t);
        EXPECT_LE(t.eventText.size(), 11u); // the event record's text field
        EXPECT_TRUE(events.insert(t.eventText).second) << t.eventText;
        EXPECT_TRUE(tags.insert(t.tag).second) << t.tag;
        // Each cause is heard apart from the others and from the mask's own warning.
        EXPECT_TRUE(clips.insert(t.clip).second) << t.clip;
        EXPECT_NE(t.clip, SOUND_GPSWARNING);
    }
    EXPECT_EQ(qualityTexts(QualityCause::TooFast).clip, SOUND_QC_FAST);
    EXPECT_EQ(qualityTexts(QualityCause::CoverageHole).clip, SOUND_QC_HOLE);
    EXPECT_EQ(qualityTexts(QualityCause::GpsQuality).clip, SOUND_QC_GPS);
    EXPECT_EQ(qualityTexts(QualityCause::BatteryLow).clip, SOUND_QC_BATT);
}

TEST(QualityChecks, StatusTextsCarryTheBriefFormAndTag)
{
    QualityChecks checks(settings(), 1.0);
    checks.onBatteryFrame(100, 9.46, 9.6);
    checks.onFix(200, false);
    checks.onFix(5200, false);
    const std::vector<WarningTexts> texts = checks.statusTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (WarningTexts{"GPS below the warning mask for 5 s", "GPS poor 5 s", "GPS"}));
    EXPECT_EQ(texts[1], (WarningTexts{"Battery low: 9.5 V (warning below 10.0 V)", "Battery 9.5 V", "BATT"}));
}

namespace {

// A bar 1 m wide across a northward walk, its middle at (easting, northing).
BarEnds barAcross(double easting, double northing) { return {easting - 0.5, northing, easting + 0.5, northing}; }

} // namespace

// The poor stretch on the track: the segments between bars that a fix below
// the mask placed or left from, marked once the stretch has lasted the poor
// time (back to its first poor fix), then as it goes on, and last the segment
// into the fix that met the mask again.
TEST(QualityChecks, ThePoorStretchMarksTheTrackFromItsFirstPoorFix)
{
    QualityChecks checks(settings(), 1.0);
    checks.onBarRecord(0, BarTags::SequenceStart, {});
    std::vector<std::vector<PoorSegment>> marked;
    // One fix a second, a bar a metre north of the one before; the fixes of
    // seconds 3 to 10 are below the mask, 11 meets it again.
    for (int s = 0; s <= 12; ++s) {
        const Tick tick = 1000u * static_cast<Tick>(s);
        checks.onFix(tick, s < 3 || s > 10);
        checks.onBarRecord(tick, s == 0 ? BarTags::FirstBar : BarTags::NextBar, barAcross(100.0, s));
        marked.push_back(checks.markPoorTrack());
    }
    for (int s = 0; s < 8; ++s)
        EXPECT_TRUE(marked[static_cast<std::size_t>(s)].empty()) << "second " << s << ": not yet the poor time";
    // Second 8: poor for 5 s; from the segment into the first poor fix on.
    ASSERT_EQ(marked[8].size(), 6u);
    EXPECT_EQ(marked[8].front(), (PoorSegment{100.0, 2.0, 100.0, 3.0}));
    EXPECT_EQ(marked[8].back(), (PoorSegment{100.0, 7.0, 100.0, 8.0}));
    EXPECT_EQ(marked[9], (std::vector<PoorSegment>{{100.0, 8.0, 100.0, 9.0}}));
    EXPECT_EQ(marked[10], (std::vector<PoorSegment>{{100.0, 9.0, 100.0, 10.0}}));
    EXPECT_EQ(marked[11], (std::vector<PoorSegment>{{100.0, 10.0, 100.0, 11.0}})) << "out of the last poor fix";
    EXPECT_TRUE(marked[12].empty()) << "good fixes on both ends";
    EXPECT_EQ(checks.poorTrack().segments().size(), 9u);
}

TEST(QualityChecks, APoorStretchIsNotJoinedAcrossANewBarSequence)
{
    QualityChecks checks(settings(), 1.0);
    checks.onBarRecord(0, BarTags::SequenceStart, {});
    for (int s = 0; s <= 8; ++s) {
        const Tick tick = 1000u * static_cast<Tick>(s);
        checks.onFix(tick, false);
        if (s == 4) // a pause and Go: a new sequence
            checks.onBarRecord(tick, BarTags::SequenceStart, {});
        const bool first = s == 0 || s == 4;
        checks.onBarRecord(tick, first ? BarTags::FirstBar : BarTags::NextBar, barAcross(0.0, s));
    }
    const std::vector<PoorSegment> segments = checks.markPoorTrack();
    EXPECT_EQ(segments.size(), 7u) << "eight segments less the one across the new sequence";
    for (const PoorSegment& seg : segments)
        EXPECT_FALSE(seg.fromNorthing == 3.0 && seg.toNorthing == 4.0);
}
