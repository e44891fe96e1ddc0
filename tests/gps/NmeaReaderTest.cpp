// The NMEA reader's byte rules, checksum rule, routing, records and no-data
// rule, driven byte by byte with chosen ticks.
#include "NmeaTestSupport.h"

#include "gps/GpsLink.h"
#include "gps/NmeaReader.h"
#include "logging/AlertRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace z31;
using namespace z31::test;

namespace {

// A line as the line observer saw it.
struct SeenLine {
    // An owned copy, so the text can still be checked after the observer has returned.
    std::string line;
    NmeaLineVerdict verdict;
    // True when a checksum was compared and matched. It stays false for rejected lines and for
    // kinds that accept lines unchecked.
    bool checked;
    bool position;
    bool handedOn;
    // Tick of the `$`, or of the line end when the line has none.
    Tick stamp;
};

// Connects a reader to a manual clock, a shared link and recording hooks, so that a test can
// choose every tick and inspect each effect. The hooks write to the lists below, and they also
// check what must hold at the moment of the call, such as the shared sentence matching the one
// handed over.
class NmeaReaderTest : public testing::Test {
protected:
    // Builds a reader with the hooks attached and starts it at the current clock value, which
    // begins the no-data period. The hooks hold a pointer to this fixture, so the reader must not
    // outlive it. A test may call this more than once; the lists and the link then keep their
    // contents.
    std::unique_ptr<NmeaReader> makeReader(int nmeaData, bool slam = false, bool alarm = true)
    {
        NmeaReaderSettings settings;
        settings.nmeaData = nmeaData;
        settings.pseudoGgaSlam = slam;
        NmeaReaderHooks hooks;
        hooks.positionHandler = [this](std::string s, Tick arrival) {
            EXPECT_EQ(s, link.lastSentence()); // the shared copy holds the same text
            EXPECT_EQ(arrival, link.sentenceTick.load()) << "handed over with its `$` tick";
            positions.push_back(std::move(s));
            positionTicks.push_back(arrival);
        };
        hooks.dopHandler = [this](std::string s, Tick arrival) {
            EXPECT_EQ(s, link.lastSentence());
            EXPECT_EQ(arrival, link.sentenceTick.load());
            dops.push_back(std::move(s));
        };
        // The reader raises the alarm; the run's alert rule decides whether it sounds.
        hooks.connectionAlarm = [this, alarm] {
            // The settings are built when the alarm is raised. With the alarm option off alertClip
            // gives no clip, and nothing is added to the calls.
            SurveyConfig options;
            options.disconnectAlarm = alarm ? 1 : 0;
            if (const auto clip = alertClip(AlertEvent::GpsSilent, options))
                calls.push_back("alert " + std::string(*clip));
        };
        hooks.clearGpsPanel = [this] { calls.push_back("clear panel"); };
        hooks.reopenPort = [this] {
            // While the port is being reopened the link must say that the connection is broken.
            // The silence test checks that the flag is cleared afterwards.
            EXPECT_EQ(link.connectionBroken.load(), 1);
            calls.push_back("reopen");
            // Simulates a slow reopen, so a test can see whether the next period is counted from
            // before or after it.
            clock.advance(reopenTime);
        };
        hooks.lineObserver = [this](const NmeaLineReport& r) {
            // Called after the reader is done: a handed-on line has reached its handler.
            EXPECT_EQ(r.handedOn, positions.size() > positionsBeforeLine);
            positionsBeforeLine = positions.size();
            seen.push_back({std::string(r.line), r.verdict, r.checked, r.position, r.handedOn, r.stamp});
        };
        hooks.recorder = &runRecorder;
        hooks.clock = &clock;
        auto reader = std::make_unique<NmeaReader>(link, runMode, settings, std::move(hooks));
        reader->start(clock.now());
        return reader;
    }

    // A sentence whose `$` arrives at `dollarTick` and whose line feed comes 40 ms later.
    void sendLine(NmeaReader& reader, const std::string& text, Tick dollarTick)
    {
        // The clock is moved along with the ticks passed in, so that code asking the clock and
        // code using the argument see the same time.
        clock.set(dollarTick);
        reader.feed(text, dollarTick);
        clock.set(dollarTick + 40);
        reader.feed("\r\n", dollarTick + 40);
    }

    // Starts at 1000, not 0, so that an unset tick can be told from the start time.
    ManualTicks clock{1000};
    GpsLink link;
    std::atomic<RunState> runState{RunState::Logging};
    std::atomic<RunMode> runMode{RunMode::Auto};
    // The reader reports, the run's recorder decides what is written, here into a list.
    RecordingRecorder recorder;
    // Holds on to the recorder and the two atomics, so it has to be declared after them. A change
    // of runState or runMode during a test takes effect on it.
    RunNmeaRecorder runRecorder{recorder, runState, runMode};
    std::vector<std::string> positions;
    std::vector<Tick> positionTicks;
    std::vector<std::string> dops;
    std::vector<std::string> calls;
    std::vector<SeenLine> seen;
    // Number of positions when the previous line was reported, kept for the check in the line
    // observer.
    std::size_t positionsBeforeLine = 0;
    Tick reopenTime = 0;
};

// --- Checksum rule and byte filter, one line each -------------------------------

enum class Outcome { Accepted, NotDollar, NoStar, BadChecksum };
enum class HandedTo { Nobody, PositionHandler, DopHandler };

// One input line with everything expected of it. Bytes and stored text differ where the reader
// drops characters or starts the line again.
struct LineCase {
    const char* name;
    int nmeaData;
    bool slam;
    std::string bytes;  // fed at tick 5000, then CR LF at 5040
    std::string stored; // the line as assembled
    Outcome outcome;
    HandedTo handedTo;
    bool recorded; // an accepted group is written (Logging)
};

class NmeaLineRule : public NmeaReaderTest, public testing::WithParamInterface<LineCase> {};

TEST_P(NmeaLineRule, AcceptsOrRejectsAndRecords)
{
    const LineCase& c = GetParam();
    auto reader = makeReader(c.nmeaData, c.slam);
    // A marker text: if it is still there afterwards, the line did not reach the shared sentence.
    link.setLastSentence("$PREVIOUS");
    sendLine(*reader, c.bytes, 5000);

    const NmeaReaderStats s = reader->stats();
    EXPECT_EQ(s.linesCompleted, 1u);
    EXPECT_EQ(s.rejectedNotDollar, c.outcome == Outcome::NotDollar ? 1u : 0u);
    EXPECT_EQ(s.rejectedNoStar, c.outcome == Outcome::NoStar ? 1u : 0u);
    EXPECT_EQ(s.rejectedBadChecksum, c.outcome == Outcome::BadChecksum ? 1u : 0u);
    EXPECT_EQ(positions.size(), c.handedTo == HandedTo::PositionHandler ? 1u : 0u);
    EXPECT_EQ(dops.size(), c.handedTo == HandedTo::DopHandler ? 1u : 0u);

    // The observer sees the same line with the same verdict and stamp.
    ASSERT_EQ(seen.size(), 1u);
    // Indexed by the number of the Outcome, so the entries must stay in the order of that enum.
    const NmeaLineVerdict verdict[] = {NmeaLineVerdict::Accepted, NmeaLineVerdict::RejectedNotDollar,
                                       NmeaLineVerdict::RejectedNoStar, NmeaLineVerdict::RejectedBadChecksum};
    EXPECT_EQ(seen[0].verdict, verdict[static_cast<int>(c.outcome)]);
    EXPECT_EQ(seen[0].line, c.stored);
    EXPECT_EQ(seen[0].handedOn, c.handedTo == HandedTo::PositionHandler);
    // Kind 7 without SLAM accepts a wrong checksum, so being accepted does not prove that a line
    // was verified.
    EXPECT_EQ(seen[0].checked, c.outcome == Outcome::Accepted && reader->format().verifyChecksum);
    EXPECT_EQ(seen[0].stamp, c.outcome == Outcome::NotDollar ? 5040u : 5000u);
    if (c.outcome == Outcome::Accepted) {
        // The first position is always handed on.
        EXPECT_EQ(seen[0].position, c.handedTo == HandedTo::PositionHandler);
    }

    if (c.outcome == Outcome::Accepted) {
        EXPECT_EQ(s.accepted, 1u);
        EXPECT_EQ(link.lastSentence(), c.stored);
        // Two ticks matter for one line. Its end at 5040 restarts the no-data period, while the
        // record below carries 5000, when the `$` came in.
        EXPECT_EQ(link.lastDataTick.load(), 5040u);
        if (c.recorded) {
            ASSERT_EQ(recorder.groups.size(), 1u);
            EXPECT_EQ(recorder.groups[0].text, c.stored);
            EXPECT_EQ(recorder.groups[0].stamp, 5000u); // the `$` time, not the line end
            EXPECT_EQ(recorder.groups[0].marks,
                      c.handedTo == HandedTo::PositionHandler ? ACCEPTED_POSITION_MARKS : ACCEPTED_MARKS);
        } else {
            // A valid sentence that this kind does not use still counts as data but leaves nothing
            // in the file.
            EXPECT_TRUE(recorder.groups.empty());
        }
    } else {
        EXPECT_EQ(s.accepted, 0u);
        // A rejected line must not replace the last good sentence, which other code reads from the
        // link.
        EXPECT_EQ(link.lastSentence(), "$PREVIOUS");
        EXPECT_EQ(link.lastDataTick.load(), 1000u); // bad lines do not count as data
        EXPECT_EQ(link.sentenceUnchecked.load(), 0);
        // Rejected lines are recorded whatever kind of sentence they hold, unlike accepted ones
        // that nobody uses.
        ASSERT_EQ(recorder.groups.size(), 1u);
        EXPECT_EQ(recorder.groups[0].text, c.stored);
        EXPECT_EQ(recorder.groups[0].marks, REJECTED_MARKS);
        // A line without `$` has no start time: it is stamped when it ended.
        EXPECT_EQ(recorder.groups[0].stamp, c.outcome == Outcome::NotDollar ? 5040u : 5000u);
    }
}

// The checksum 30 belongs to the sentence without spaces. It matches only because the spaces are
// dropped before the sum is formed.
const std::string GSA_WITH_SPACES = "$GPGSA, A,3,01,07,08,11,13,17,27,28,30, ,,,3.6,2.0,3.0*30";
// The same sentence with the last checksum digit in lower case, *6b instead of *6B.
const std::string GGA_LOWER_HEX = GGA_SENTENCE.substr(0, GGA_SENTENCE.size() - 1) + "b";

// The checksum is compared as a whole number: "*130" is 0x130 and does not match 0x30. Reading
// stops at the first character that is not a hex digit, so "*30x7" still matches. With no digits
// the value is 0, which "$AA*" meets because A xor A is 0. A second `$` discards what came before
// it, and only one line is counted.
INSTANTIATE_TEST_SUITE_P(
    Lines, NmeaLineRule,
    testing::Values(
        LineCase{"GsaKind0", 0, false, GSA_SENTENCE, GSA_SENTENCE, Outcome::Accepted, HandedTo::DopHandler, true},
        LineCase{"GsaKind1NotRouted", 1, false, GSA_SENTENCE, GSA_SENTENCE, Outcome::Accepted, HandedTo::Nobody, false},
        LineCase{"BadGgaKind0", 0, false, GGA_BAD_SENTENCE, GGA_BAD_SENTENCE, Outcome::BadChecksum, HandedTo::Nobody,
                 false},
        LineCase{"BadGgaKind1", 1, false, GGA_BAD_SENTENCE, GGA_BAD_SENTENCE, Outcome::BadChecksum, HandedTo::Nobody,
                 false},
        LineCase{"BadGgaKind7NoSlam", 7, false, GGA_BAD_SENTENCE, GGA_BAD_SENTENCE, Outcome::Accepted,
                 HandedTo::PositionHandler, true},
        LineCase{"BadGgaKind7Slam", 7, true, GGA_BAD_SENTENCE, GGA_BAD_SENTENCE, Outcome::BadChecksum, HandedTo::Nobody,
                 false},
        LineCase{"GoodGgaKind1", 1, false, GGA_SENTENCE, GGA_SENTENCE, Outcome::Accepted, HandedTo::PositionHandler,
                 true},
        LineCase{"LowerCaseHex", 1, false, GGA_LOWER_HEX, GGA_LOWER_HEX, Outcome::Accepted, HandedTo::PositionHandler,
                 true},
        // The receiver computed its checksum over the space, which never enters the line.
        LineCase{"ChecksumOverSpaces", 1, false, "$GPTXT,01,01,01,ANTENNA OK*35", "$GPTXT,01,01,01,ANTENNAOK*35",
                 Outcome::BadChecksum, HandedTo::Nobody, false},
        LineCase{"SpacesDroppedBeforeChecksum", 0, false, GSA_WITH_SPACES, GSA_SENTENCE, Outcome::Accepted,
                 HandedTo::DopHandler, true},
        LineCase{"EightBitAndControlBytesDropped", 0, false,
                 "$GPGSA,A,3\xB0,01\x7F,07,08\x01,11,13,17,27,28,30,,,,3.6,2.0,3.0*30", GSA_SENTENCE, Outcome::Accepted,
                 HandedTo::DopHandler, true},
        LineCase{"HexStopsAtNonHexDigit", 0, false, GSA_SENTENCE + "x7", GSA_SENTENCE + "x7", Outcome::Accepted,
                 HandedTo::DopHandler, true},
        LineCase{"NoHexDigitsReadAsZero", 1, false, "$AA*", "$AA*", Outcome::Accepted, HandedTo::Nobody, false},
        LineCase{"ChecksumWiderThanAByte", 0, false, "$GPGSA,A,3,01,07,08,11,13,17,27,28,30,,,,3.6,2.0,3.0*130",
                 "$GPGSA,A,3,01,07,08,11,13,17,27,28,30,,,,3.6,2.0,3.0*130", Outcome::BadChecksum, HandedTo::Nobody,
                 false},
        LineCase{"NoStar", 1, false, "$GPGGA,183530.00,2037.76012,N", "$GPGGA,183530.00,2037.76012,N", Outcome::NoStar,
                 HandedTo::Nobody, false},
        LineCase{"LoneDollar", 1, false, "$", "$", Outcome::NoStar, HandedTo::Nobody, false},
        LineCase{"NotDollar", 1, false, "GPGSA,A,3*30", "GPGSA,A,3*30", Outcome::NotDollar, HandedTo::Nobody, false},
        LineCase{"NotDollarKind8", 8, false, "GPGLL,4916.45,N", "GPGLL,4916.45,N", Outcome::NotDollar, HandedTo::Nobody,
                 false},
        LineCase{"DollarRestartsTheLine", 0, false,
                 "$GPGGA,1833$GPGSA,A,3,01,07,08,11,13,17,27,28,30,,,,3.6,2.0,3.0*30", GSA_SENTENCE, Outcome::Accepted,
                 HandedTo::DopHandler, true}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// --- Line length ----------------------------------------------------------------

struct LengthCase {
    const char* name;
    int lineLength; // characters fed before the line end, `$` included
    // Given for each case, because a carriage return also takes up a position in the line before
    // it is dropped.
    const char* lineEnd;
    std::uint64_t linesCompleted;
    // Has no meaning when no line is completed, as the test returns before using it.
    Outcome outcome;
};

// A "$GPTXT," sentence of exactly `length` characters with a correct checksum,
// or, beyond 201, a `$` followed by digits.
std::string lineOfLength(int length)
{
    std::string body = "GPTXT,";
    std::string text;
    // 201 is the longest line that fits. Up to there the text is made valid, so a rejection can
    // only come from the length handling.
    if (length <= 201) {
        // The 4 characters added later are the `$`, the `*` and two hex digits. For a length of
        // 200 the body therefore grows to 196.
        while (static_cast<int>(body.size()) + 4 < length)
            body += static_cast<char>('0' + body.size() % 10);
        // The NMEA checksum is the xor of the characters between `$` and `*`, both excluded.
        unsigned sum = 0;
        for (char ch : body)
            sum ^= static_cast<unsigned char>(ch);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", sum);
        text = "$" + body + "*" + hex;
    } else {
        // No checksum is needed here, since the `$` is lost when the line starts again and the
        // rest is rejected for that.
        text = "$";
        while (static_cast<int>(text.size()) < length)
            text += static_cast<char>('0' + text.size() % 10);
    }
    return text;
}

class NmeaLineLength : public NmeaReaderTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(NmeaLineLength, LongLinesRestartAtPositionZero)
{
    const LengthCase& c = GetParam();
    auto reader = makeReader(1);
    const std::string text = lineOfLength(c.lineLength);
    ASSERT_EQ(static_cast<int>(text.size()), c.lineLength);
    reader->feed(text, 5000);
    reader->feed(c.lineEnd, 5040);

    const NmeaReaderStats s = reader->stats();
    EXPECT_EQ(s.linesCompleted, c.linesCompleted);
    // With nothing completed there must be no record of any kind, not even a rejected one.
    if (c.linesCompleted == 0) {
        EXPECT_TRUE(recorder.groups.empty());
        return;
    }
    // The valid line is a GPTXT sentence, which kind 1 accepts without recording it. A group
    // therefore appears only for the rejected rest.
    ASSERT_EQ(recorder.groups.size(), c.outcome == Outcome::Accepted ? 0u : 1u);
    if (c.outcome == Outcome::Accepted) {
        EXPECT_EQ(s.accepted, 1u);
        EXPECT_EQ(link.lastSentence(), text);
    } else {
        // Of 250 characters the last 49 remain. They begin with a digit, so the line has lost its
        // `$` and takes the tick of its end, 5040.
        EXPECT_EQ(s.rejectedNotDollar, 1u);
        // The 202nd character starts the line again.
        EXPECT_EQ(recorder.groups[0].text, text.substr(201));
        EXPECT_EQ(recorder.groups[0].stamp, 5040u);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, NmeaLineLength,
                         testing::Values(LengthCase{"Line200CrLf", 200, "\r\n", 1, Outcome::Accepted},
                                         LengthCase{"Line201Lf", 201, "\n", 1, Outcome::Accepted},
                                         // The CR is the 202nd character: it empties the line before it is
                                         // dropped, and the LF then finds nothing to complete.
                                         LengthCase{"Line201CrLfVanishes", 201, "\r\n", 0, Outcome::Accepted},
                                         LengthCase{"Line250", 250, "\n", 1, Outcome::NotDollar}),
                         [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST_F(NmeaReaderTest, BareLineEndsAreIgnored)
{
    auto reader = makeReader(1);
    link.setLastSentence("$PREVIOUS");
    // Spaces, carriage returns and the control byte never enter the line, so each line feed finds
    // it empty. An empty line is neither counted nor recorded as rejected.
    reader->feed("\n\r\n\r\r\n \n\x01\n", 5000);
    EXPECT_EQ(reader->stats().linesCompleted, 0u);
    EXPECT_TRUE(recorder.groups.empty());
    EXPECT_EQ(link.lastSentence(), "$PREVIOUS");
}

// --- Routing --------------------------------------------------------------------

TEST_F(NmeaReaderTest, PositionsCloserThan910MsAreRecordedButNotHandedOn)
{
    auto reader = makeReader(1);
    // Distances are measured between `$` ticks and from the last position handed on. The second
    // and third sentences are therefore 500 and 910 ms from t0, and being held back does not move
    // that reference. The fourth is 1821 ms from it.
    const Tick t0 = 10000;
    sendLine(*reader, GGA_SENTENCE, t0);
    sendLine(*reader, GGA_SENTENCE, t0 + 500);
    sendLine(*reader, GGA_SENTENCE, t0 + 910);  // exactly 910 ms: still too close
    sendLine(*reader, GGA_SENTENCE, t0 + 1821); // 911 ms after the last one handed on

    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(positionTicks, (std::vector<Tick>{t0, t0 + 1821}));
    // The link takes over the tick of a position that is handed on, not of one held back.
    EXPECT_EQ(link.lastPositionTick.load(), t0 + 1821);
    ASSERT_EQ(recorder.groups.size(), 4u);
    // Stamp and marks per group. Held-back positions are written too, but with the plain accepted
    // marks.
    const std::vector<std::pair<Tick, std::string>> expected{{t0, ACCEPTED_POSITION_MARKS},
                                                             {t0 + 500, ACCEPTED_MARKS},
                                                             {t0 + 910, ACCEPTED_MARKS},
                                                             {t0 + 1821, ACCEPTED_POSITION_MARKS}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.groups[i].stamp, expected[i].first) << i;
        EXPECT_EQ(recorder.groups[i].marks, expected[i].second) << i;
        // Verified position sentences are counted before their group is written.
        EXPECT_EQ(recorder.groups[i].counter, static_cast<int>(i + 1)) << i;
    }
    // Counts all four sentences, while the next check counts just the two that reached the
    // handler.
    EXPECT_EQ(reader->stats().positionSentences, 4u);
    EXPECT_EQ(reader->stats().positionsHandedOn, 2u);
    // The observer tells the ones held back from the ones handed on.
    ASSERT_EQ(seen.size(), 4u);
    const bool handedOn[] = {true, false, false, true};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].verdict, NmeaLineVerdict::Accepted) << i;
        EXPECT_TRUE(seen[i].position) << i;
        EXPECT_EQ(seen[i].handedOn, handedOn[i]) << i;
        EXPECT_EQ(seen[i].stamp, expected[i].first) << i;
    }
}

// Ticks of the last position and of a new one, with the expected decision.
struct IntervalCase {
    const char* name;
    Tick lastPositionTick;
    Tick sentenceTick;
    bool handedOn;
};

class NmeaPositionInterval : public NmeaReaderTest, public testing::WithParamInterface<IntervalCase> {};

TEST_P(NmeaPositionInterval, SignedDistanceAcrossTheWrap)
{
    const IntervalCase& c = GetParam();
    auto reader = makeReader(1);
    // Set after the reader has started, so the chosen value is the one the sentence is compared
    // with.
    link.lastPositionTick.store(c.lastPositionTick);
    sendLine(*reader, GGA_SENTENCE, c.sentenceTick);
    EXPECT_EQ(positions.size(), c.handedOn ? 1u : 0u);
    EXPECT_EQ(link.lastPositionTick.load(), c.handedOn ? c.sentenceTick : c.lastPositionTick);
}

// The size of the signed 32-bit difference is compared with 910. From 0xFFFFFE00 to 0x100 it is
// 0x300 = 768, held back, and to 0x200 it is 0x400 = 1024, handed on. A tick that lies earlier
// counts by its size too: 500 ms back is held, 1000 ms back passes.
INSTANTIATE_TEST_SUITE_P(Intervals, NmeaPositionInterval,
                         testing::Values(IntervalCase{"UnsignedWrapClose", 0xFFFFFE00u, 0x100u, false},
                                         IntervalCase{"UnsignedWrapFar", 0xFFFFFE00u, 0x200u, true},
                                         IntervalCase{"SignedWrapClose", 0x7FFFFF00u, 0x80000100u, false},
                                         IntervalCase{"SignedWrapFar", 0x7FFFFF00u, 0x80000400u, true},
                                         IntervalCase{"EarlierClose", 20000u, 19500u, false},
                                         IntervalCase{"EarlierFar", 20000u, 19000u, true}),
                         [](const testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.name); });

TEST_F(NmeaReaderTest, OutsideLoggingNothingIsRecordedOrCounted)
{
    // Each state gets a new reader with fresh statistics, while the lists of the fixture collect
    // the results of all three passes.
    for (RunState state : {RunState::Monitoring, RunState::StandBy, RunState::Closed}) {
        runState = state;
        auto reader = makeReader(0);
        // The passes share the link. Without the reset the position at 10000 would be 0 ms after
        // the one from the pass before and would be held back.
        link.lastPositionTick.store(0);
        sendLine(*reader, GGA_SENTENCE, 10000);
        sendLine(*reader, GSA_SENTENCE, 10100);
        sendLine(*reader, GGA_BAD_SENTENCE, 10200);
        // The last accepted line ended at 10140, so the connection counts as lost. The loss is
        // still detected outside Logging; just the event is not written.
        reader->poll(20000);
        EXPECT_EQ(reader->stats().connectionLosses, 1u) << static_cast<int>(state);
    }
    // One position and one DOP sentence per pass: handing on does not depend on the run state.
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_EQ(dops.size(), 3u);
    EXPECT_TRUE(recorder.groups.empty());
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(recorder.counter, 0);
}

TEST_F(NmeaReaderTest, ManualModeHandsEveryFixOnAndRecordsNothing)
{
    // The run state stays Logging, so the empty record list below is due to the Manual mode alone.
    runMode = RunMode::Manual;
    auto reader = makeReader(0);
    sendLine(*reader, GGA_SENTENCE, 10000);
    // Only 500 ms after the first position, which would be held back in Auto mode.
    sendLine(*reader, GGA_SENTENCE, 10500);
    sendLine(*reader, GSA_SENTENCE, 10600);
    sendLine(*reader, GGA_BAD_SENTENCE, 10700);
    sendLine(*reader, "GARBLED", 10800);

    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(dops.size(), 1u);
    EXPECT_TRUE(recorder.groups.empty());
    EXPECT_EQ(recorder.counter, 0);
    // The wrong checksum and the line without `$` count as rejected although nothing is written
    // for them.
    EXPECT_EQ(reader->stats().rejected(), 2u);

    // The observer sees rejected lines too, in Manual mode and whether or not
    // they hold the position identifier.
    ASSERT_EQ(seen.size(), 5u);
    // Verdict, position flag and handed-on flag, in the order of the five lines sent.
    const std::vector<std::tuple<NmeaLineVerdict, bool, bool>> expected{
        {NmeaLineVerdict::Accepted, true, true},
        {NmeaLineVerdict::Accepted, true, true},
        {NmeaLineVerdict::Accepted, false, false},
        {NmeaLineVerdict::RejectedBadChecksum, true, false},
        {NmeaLineVerdict::RejectedNotDollar, false, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].verdict, std::get<0>(expected[i])) << i;
        EXPECT_EQ(seen[i].position, std::get<1>(expected[i])) << i;
        EXPECT_EQ(seen[i].handedOn, std::get<2>(expected[i])) << i;
    }
}

// Rejected lines that hold the identifier are reported as positions, and a
// line that lost its `$` is stamped at its end.
TEST_F(NmeaReaderTest, ObserverSeesRejectedPositionSentences)
{
    // Three damaged position sentences, each rejected for a different reason, and then a GSA
    // sentence cut before its `*`. The last one lacks the identifier, so it is the only one not
    // reported as a position.
    auto reader = makeReader(1);
    const std::string noStar = GGA_SENTENCE.substr(0, GGA_SENTENCE.find('*'));
    sendLine(*reader, GGA_BAD_SENTENCE, 10000);
    sendLine(*reader, noStar, 11000);
    sendLine(*reader, GGA_SENTENCE.substr(1), 12000);
    sendLine(*reader, GSA_SENTENCE.substr(0, 20), 13000);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].verdict, NmeaLineVerdict::RejectedBadChecksum);
    EXPECT_EQ(seen[1].verdict, NmeaLineVerdict::RejectedNoStar);
    EXPECT_EQ(seen[1].line, noStar);
    EXPECT_EQ(seen[2].verdict, NmeaLineVerdict::RejectedNotDollar);
    // The line was sent at 12000 and its line feed came 40 ms later.
    EXPECT_EQ(seen[2].stamp, 12040u);
    EXPECT_EQ(seen[3].verdict, NmeaLineVerdict::RejectedNoStar);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].position, i < 3) << i;
        EXPECT_FALSE(seen[i].handedOn) << i;
        // Also false for the first line, whose checksum was compared but did not match.
        EXPECT_FALSE(seen[i].checked) << i;
    }
    EXPECT_TRUE(positions.empty());
}

TEST_F(NmeaReaderTest, Kind8RecordsEverySentenceAndCountsNonPositions)
{
    // Kind 8 accepts lines without comparing a checksum and even without a `*`; only the `$` is
    // still required.
    auto reader = makeReader(8);
    const std::string gll = "$GPGLL,4916.45,N,12311.12,W,225444,A*00"; // wrong checksum, taken as is
    const std::string rmc = "$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E"; // no `*`
    sendLine(*reader, gll, 10000);
    sendLine(*reader, rmc, 10100);
    sendLine(*reader, GSA_SENTENCE, 10200);
    sendLine(*reader, gll, 10300);

    // Set by accepting lines unchecked. For rejected lines of other kinds it stays 0.
    EXPECT_EQ(link.sentenceUnchecked.load(), 1);
    // The second GLL sentence comes 300 ms after the first, so it is recorded but not handed on.
    EXPECT_EQ(positions, std::vector<std::string>{gll});
    EXPECT_TRUE(dops.empty());
    ASSERT_EQ(recorder.groups.size(), 4u);
    // Marks and counter per group. RMC and GSA raise the counter to 1 and 2 before their groups
    // are written, while the two position sentences leave it as it was, at 0 and then at 2.
    const std::vector<std::pair<std::string, int>> expected{
        {ACCEPTED_POSITION_MARKS, 0}, {ACCEPTED_MARKS, 1}, {ACCEPTED_MARKS, 2}, {ACCEPTED_MARKS, 2}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.groups[i].marks, expected[i].first) << i;
        EXPECT_EQ(recorder.groups[i].counter, expected[i].second) << i;
    }
    EXPECT_EQ(recorder.counter, 2);
}

// --- No-data rule ---------------------------------------------------------------

TEST_F(NmeaReaderTest, SilenceRunsTheLostRoutineEvery3000Ms)
{
    reopenTime = 200; // the reopen takes time; the next period starts after it
    auto reader = makeReader(1);
    // The order matters: the alarm and the clearing of the panel come before the reopen, which may
    // take long.
    const std::vector<std::string> routine{"alert SOUND_RING", "clear panel", "reopen"};

    // The reader was started at 1000, and the limit has to be exceeded, not just reached.
    reader->poll(4000); // exactly 3000 ms: not yet
    EXPECT_TRUE(calls.empty());
    // The clock is set as well because the routine reads it once the reopen is done.
    clock.set(4001);
    reader->poll(4001);
    EXPECT_EQ(calls, routine);
    ASSERT_EQ(recorder.events.size(), 1u);
    // The full text as the reader reports it. Shortening it to fit a record happens later, when
    // the file is written.
    EXPECT_EQ(recorder.events[0].text, "GPS CONN BRK");
    EXPECT_EQ(recorder.events[0].kind, 'X');
    EXPECT_EQ(link.connectionBroken.load(), 0);
    // The routine ran at 4001 and the reopen took 200 ms, so the new period starts at 4201.
    // Counting from 4001 would take the duration of the reopen off the time the receiver has to
    // answer.
    EXPECT_EQ(link.lastDataTick.load(), 4201u);

    calls.clear();
    // 7201 - 4201 is exactly 3000, and the poll at 7202 is the first to exceed it.
    reader->poll(7201);
    EXPECT_TRUE(calls.empty());
    clock.set(7202);
    reader->poll(7202);
    EXPECT_EQ(calls, routine);

    // Good data restarts the period; rejected lines do not.
    calls.clear();
    sendLine(*reader, GGA_SENTENCE, 8000); // line ends at 8040
    sendLine(*reader, GGA_BAD_SENTENCE, 9000);
    sendLine(*reader, GGA_BAD_SENTENCE, 10000);
    // Measured from 8040, the end of the good line. If the rejected lines counted as data, the
    // period would run from 10040 and the loss at 11041 would not be noticed.
    reader->poll(11040);
    EXPECT_TRUE(calls.empty());
    clock.set(11041);
    reader->poll(11041);
    EXPECT_EQ(calls, routine);
    // One loss for each of the three silent periods, with one recorded event each.
    EXPECT_EQ(reader->stats().connectionLosses, 3u);
    EXPECT_EQ(recorder.events.size(), 3u);
}

// 4000 ms of silence run the routine here too. The alarm and the event fall away for separate
// reasons, the option and the run state, but the panel is still cleared and the port reopened.
TEST_F(NmeaReaderTest, LostRoutineWithoutAlarmOrLogging)
{
    runState = RunState::StandBy;
    auto reader = makeReader(1, false, false);
    clock.set(5000);
    reader->poll(5000);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear panel", "reopen"}));
    EXPECT_TRUE(recorder.events.empty());
}

} // namespace
