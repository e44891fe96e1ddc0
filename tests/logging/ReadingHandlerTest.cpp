// The reading handler on its own: recording decision, records with the frame's
// tick, stations, counters, texts and colour classes.
#include "RunTestSupport.h"

#include "instrument/Em31Link.h"
#include "map/ColourScale.h"

#include <gmock/gmock.h>

namespace z31::testing {
namespace {

using ::testing::ElementsAre;

// Frames: status '$' is the vertical dipole at gain 100 (conductivity =
// -0.025 x first value); adding 64 marks the frame ('d'); '3' is a battery frame.
constexpr const char* PLAIN = "T$-4000-0120"; // 100 mS/m, 0.30 ppt
// '$' is 0x24 and adding 64 gives 0x64, which is 'd'. The digits match PLAIN, so a difference
// between the two comes from the marker alone.
constexpr const char* MARKED = "Td-4000-0120";
// The levels come out at 0.0025 V per count with the sign turned: -4800 gives 12.0 and -4760 gives
// 11.9.
constexpr const char* BATTERY = "T3-4800-4760"; // 12.0 V, 11.9 V
// 0x04 is '$' without bit 0x20. The '-' after the escape ends it; a hex digit in that place would
// be read as part of the escape.
constexpr const char* HORIZONTAL = "T\x04-4000-0120";

// The handler is called directly, with plain objects for the run's state. Tests change `window`,
// `config`, `banks` or `clock`, pass a frame to handle(), then look at the outcome, at the same
// objects and at the file.
class ReadingHandlerTest : public ::testing::Test {
protected:
    ReadingHandlerTest() : path_(makeTempFolder() / "r.T31"), file(clock, fixedLocalTime)
    {
        EXPECT_TRUE(file.create(path_));
        config.startStation = 5.0;
        initRunValues(config); // currentStation 5, increment 1 (Auto)
        // The fixture starts out logging, so a test that wants nothing recorded has to change the
        // state itself.
        window.runState = RunState::Logging;
        window.goTick = 1000;
        // The run's dipole mode, which matches the vertical status of PLAIN and differs from
        // HORIZONTAL.
        window.dipoleLetter = 'V';
    }
    ~ReadingHandlerTest() override
    {
        // Closed before the folder is removed, since Windows does not delete a file that is open.
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        file.close();
        std::error_code ignored;
        std::filesystem::remove_all(path_.parent_path(), ignored);
    }

    ReadingOutcome handle(const char* frame, Tick frameTick)
    {
        // Built anew for each call, so the class width and the current time follow changes a test
        // made to `config` or `clock` since the last frame.
        ReadingContext ctx{window, config, banks, file, classWidth(config), clock.now()};
        return handleReading(Em31Frame{frame, frameTick}, ctx);
    }

    std::filesystem::path path_;
    // Declared before `file`, which receives it in the constructor; members are initialised in the
    // order of declaration.
    ManualTicks clock{5000};
    DataFile file;
    SurveyConfig config;
    RunStatus window;
    ReadingBanks banks;
};

TEST_F(ReadingHandlerTest, AutoRecordsEveryReadingWithItsOwnTickAndAdvancesTheStation)
{
    const ReadingOutcome first = handle(PLAIN, 4100);
    EXPECT_EQ(first.status, ReadingStatus::Recorded);
    EXPECT_EQ(first.display.stationText, "5.00       ") << "first reading keeps the station";
    EXPECT_EQ(first.display.countText, "1      ");

    const ReadingOutcome second = handle(PLAIN, 4195);
    EXPECT_EQ(second.display.stationText, "6.00       ");
    EXPECT_EQ(second.display.countText, "2      ");
    EXPECT_EQ(window.lineReadingCount, 2);
    EXPECT_EQ(window.totalReadingCount, 2);
    // One less than the readings, because the first belongs to the start station: two readings
    // give an advance of 1 and station 5 + 1 = 6.
    EXPECT_EQ(window.stationAdvance, 1);
    EXPECT_DOUBLE_EQ(config.currentStation, 6.0);

    // The record carries the frame's own tick, not the time it was handled.
    EXPECT_THAT(records(path_), ElementsAre("T$-4000-0120          4100", "T$-4000-0120          4195"));
}

TEST_F(ReadingHandlerTest, OutsideLoggingNothingIsWrittenAndTheStationStays)
{
    for (RunState state : {RunState::Monitoring, RunState::StandBy}) {
        window.runState = state;
        const ReadingOutcome r = handle(MARKED, 4100);
        EXPECT_EQ(r.status, ReadingStatus::Shown);
        EXPECT_FALSE(r.display.recorded);
        EXPECT_EQ(r.display.markerText, "Marker");
        EXPECT_FALSE(r.display.numbers.loggingBackground);
    }
    // Size 0 means that not even part of a record was written.
    EXPECT_EQ(std::filesystem::file_size(path_), 0u);
    EXPECT_EQ(window.totalReadingCount, 0);
    EXPECT_DOUBLE_EQ(config.currentStation, 5.0);
}

// In Manual mode the step from released to pressed records, not the pressed state. Seven frames
// with two presses give two records, at index 0 and index 5.
TEST_F(ReadingHandlerTest, ManualTriggerRecordsOneReadingPerPress)
{
    config.surveyMode = static_cast<int>(RunMode::Manual);
    // Held for three frames, released for two, pressed again for two.
    const char* frames[] = {MARKED, MARKED, MARKED, PLAIN, PLAIN, MARKED, MARKED};
    const bool recorded[] = {true, false, false, false, false, true, false};
    Tick tick = 4000;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        // The tick moves on by 95 ms with every frame, so the frames are 4095, 4190 and so on.
        const ReadingOutcome r = handle(frames[i], tick += 95);
        EXPECT_EQ(r.display.recorded, recorded[i]) << "frame " << i;
        // While logging in Manual mode the trigger is no marker: the field stays blank.
        EXPECT_EQ(r.display.markerText, " ") << "frame " << i;
    }
    EXPECT_EQ(window.totalReadingCount, 2);
    EXPECT_EQ(records(path_).size(), 2u);
}

TEST_F(ReadingHandlerTest, MarkerFieldFollowsModeAndState)
{
    struct Case {
        RunMode mode;
        RunState state;
        const char* frame;
        const char* marker;
        bool recorded;
    };
    const Case cases[] = {
        {RunMode::Auto, RunState::Logging, MARKED, "Marker", true},
        {RunMode::Wheel, RunState::Logging, MARKED, "Marker", true},
        {RunMode::Auto, RunState::Logging, PLAIN, " ", true},
        {RunMode::Manual, RunState::StandBy, MARKED, "Marker", false},
        {RunMode::Manual, RunState::Logging, PLAIN, " ", false},
    };
    for (const Case& c : cases) {
        config.surveyMode = static_cast<int>(c.mode);
        window.runState = c.state;
        // Clears what an earlier row left behind, so that a trigger seen there cannot affect
        // whether this row records.
        window.recordReading = 0;
        const ReadingOutcome r = handle(c.frame, 4100);
        EXPECT_EQ(r.display.markerText, c.marker)
            << static_cast<int>(c.mode) << " " << static_cast<int>(c.state) << " " << c.frame;
        EXPECT_EQ(r.display.recorded, c.recorded)
            << static_cast<int>(c.mode) << " " << static_cast<int>(c.state) << " " << c.frame;
    }
}

TEST_F(ReadingHandlerTest, StatusByteIgnoresBitSeven)
{
    // 0x80 + 0x24: a vertical reading without marker.
    std::string frame = PLAIN;
    // 0xA4 masked with 0x7F is 0x24, the status of PLAIN. The cast is needed because 0xA4 does not
    // fit a signed char.
    frame[1] = static_cast<char>(0xA4);
    EXPECT_EQ(frameStatusByte(Em31Frame{frame, 0}), 0x24);
    // An empty frame has no status byte to read and gives 0.
    EXPECT_EQ(frameStatusByte(Em31Frame{"", 0}), 0);
    config.surveyMode = static_cast<int>(RunMode::Auto);
    EXPECT_EQ(handle(frame.c_str(), 4100).display.markerText, " ");
}

TEST_F(ReadingHandlerTest, NumbersPanelTexts)
{
    const ReadingOutcome plain = handle(PLAIN, 4100);
    // -4000 times -0.025 is 100.00 for the conductivity, and the second value, -120, gives 0.30.
    EXPECT_THAT(plain.display.numbers.lines,
                ElementsAre("Dipole: Vertical", "Gain:   100", "C:   100.00", "I:      0.30"));
    EXPECT_FALSE(plain.display.numbers.dipoleMismatch);
    EXPECT_TRUE(plain.display.numbers.loggingBackground);
    EXPECT_TRUE(plain.display.drawBars);

    // The instrument's dipole switch disagrees with the run's dipole mode.
    const ReadingOutcome horizontal = handle(HORIZONTAL, 4200);
    EXPECT_EQ(horizontal.display.numbers.lines[0], "Dipole: Horiz.");
    EXPECT_TRUE(horizontal.display.numbers.dipoleMismatch);

    config.component = 1; // Inphase: no conductivity line
    const ReadingOutcome inphase = handle(PLAIN, 4300);
    // The line is left empty and not removed, so the inphase value stays at index 3.
    EXPECT_EQ(inphase.display.numbers.lines[2], "");
    EXPECT_EQ(inphase.display.numbers.lines[3].substr(0, 4), "I:  ");
}

// A battery frame takes the same path into the file as a reading, but its values are volts.
// Drawing them as bars would show a false conductivity.
TEST_F(ReadingHandlerTest, BatteryFrameIsRecordedAndLeavesTheBarsAlone)
{
    const ReadingOutcome r = handle(BATTERY, 4100);
    EXPECT_EQ(r.status, ReadingStatus::Recorded);
    EXPECT_THAT(r.display.numbers.lines, ElementsAre("Battery Levels", "      [Volts]", "B:    12.00", "B:    11.90"));
    EXPECT_TRUE(r.display.numbers.batteryFrame);
    EXPECT_FALSE(r.display.drawBars);
    EXPECT_EQ(records(path_).size(), 1u);
}

TEST_F(ReadingHandlerTest, ElapsedTimeAddsTheTimeBeforeThisGo)
{
    window.elapsedBeforeGo = 3'600'000; // an hour logged before
    window.goTick = 0xFFFFFF00u;        // the tick counter wraps during this stretch
    // The clock wraps past zero, yet the unsigned difference to `goTick` is still 61,500 ms. With
    // the hour from before that makes 3,661,500 ms, shown as 01:01:01 because the half second is
    // dropped.
    clock.set(0xFFFFFF00u + 61'500);
    const ReadingOutcome r = handle(PLAIN, 4100);
    EXPECT_EQ(window.elapsedMs, 3'661'500u);
    EXPECT_EQ(r.display.elapsedText, "01:01:01");
    // 359,999 seconds is 99 h 59 min 59 s, the largest value that fits two digits for the hours.
    EXPECT_EQ(elapsedTimeText(359'999'000), "99:59:59");
}

// The class is the distance from the minimum divided by the class width, kept within 0 to 49: (100
// - 0) / 10 gives 10, while 600 would give 60 and is held at 49.
TEST_F(ReadingHandlerTest, ColourClassesGoIntoTheOpenBank)
{
    config.colourMapView = 1; // conductivity 0..500, class width 10
    // With the bank closed the reading still goes to the file, which is why five records are
    // expected below for three classes.
    banks.bankOpen = 0;
    handle(PLAIN, 4000);
    EXPECT_EQ(banks.bankCount, 0) << "collection closed until the first position while logging";

    banks.bankOpen = 1;
    handle(PLAIN, 4100);          // 100 mS/m -> class 10
    handle("T$00040-0120", 4200); // -1 mS/m, below the minimum -> 0
    handle("T -2400-0120", 4300); // gain 1000: 600 mS/m, above the maximum -> 49
    handle(BATTERY, 4350);        // recorded, but battery levels are no colour class
    window.runState = RunState::StandBy;
    handle(PLAIN, 4400); // not recorded: no class either
    ASSERT_EQ(banks.bankCount, 3);
    EXPECT_EQ(records(path_).size(), 5u) << "the battery frame is still recorded";
    EXPECT_EQ(banks.bank[0][0], 10);
    EXPECT_EQ(banks.bank[0][1], 0);
    EXPECT_EQ(banks.bank[0][2], 49);

    window.runState = RunState::Logging;
    config.colourMapView = 2; // inphase -25..25 (width follows the view passed in)
    // Measured from the minimum of -25, so 0.30 lies 25.3 above it and falls into class 25. It is
    // added to the same bank, after the three conductivity classes.
    handle(PLAIN, 4500);      // 0.30 ppt -> class 25
    EXPECT_EQ(banks.bank[0][3], 25);
}

TEST_F(ReadingHandlerTest, AFullBankStopsCollectingButRecordingGoesOn)
{
    banks.bankOpen = 1;
    // Goes 20 readings past the bank's size, which would write beyond its end if the handler did
    // not check the count.
    for (int i = 0; i < READING_BANK_SIZE + 20; ++i)
        handle(PLAIN, 4000 + static_cast<Tick>(i));
    EXPECT_EQ(banks.bankCount, READING_BANK_SIZE);
    EXPECT_EQ(window.totalReadingCount, READING_BANK_SIZE + 20);
    EXPECT_EQ(records(path_).size(), static_cast<std::size_t>(READING_BANK_SIZE + 20));
}

TEST_F(ReadingHandlerTest, ARefusedWriteAdvancesNothing)
{
    handle(PLAIN, 4100);
    // A closed file stands for a write that fails. The reading before it was recorded, so the
    // counters have a known value of 1.
    file.close();
    banks.bankOpen = 1;
    const ReadingOutcome r = handle(PLAIN, 4200);
    EXPECT_EQ(r.status, ReadingStatus::WriteFailed);
    EXPECT_FALSE(r.display.recorded);
    EXPECT_EQ(window.totalReadingCount, 1);
    // A successful second reading would have moved the station to 6.0. Counters, station and bank
    // change only after the write went through, so they keep matching the file.
    EXPECT_DOUBLE_EQ(config.currentStation, 5.0);
    EXPECT_EQ(banks.bankCount, 0);
    EXPECT_EQ(records(path_).size(), 1u);
}

TEST_F(ReadingHandlerTest, AnAnnouncementOvertakenInTheQueueIsSkipped)
{
    Em31Link link;
    ReadingNotices notices;
    std::vector<ReadingNotice> queued;
    // Stands for the posting between threads: the notice is kept in `queued` and handled later, so
    // the test decides how many frames arrive in between.
    link.setReadingCallback([&](Em31Frame frame) { queued.push_back(notices.post(std::move(frame))); });
    ReadingContext ctx{window, config, banks, file, classWidth(config), clock.now()};
    // The link puts the frame together byte by byte and calls back once it is complete, so one
    // pass of this loop adds one notice.
    for (char c : wireFrame(PLAIN))
        link.feed(static_cast<std::uint8_t>(c), 4321);
    for (char c : wireFrame(PLAIN))
        link.feed(static_cast<std::uint8_t>(c), 4416);
    // ASSERT because the next lines index into the vector.
    ASSERT_EQ(queued.size(), 2u);
    // The first announcement was overtaken by the second: it records nothing.
    EXPECT_FALSE(handleReadingNotice(queued[0], notices, ctx));
    // The result is optional: empty for an overtaken notice, an outcome for one that was handled.
    const auto second = handleReadingNotice(queued[1], notices, ctx);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, ReadingStatus::Recorded);
    EXPECT_THAT(records(path_), ElementsAre("T$-4000-0120          4416")) << "with the newer frame's tick";
    EXPECT_EQ(window.totalReadingCount, 1);

    // A notice handled before the next one is posted is the newest.
    for (char c : wireFrame(PLAIN))
        link.feed(static_cast<std::uint8_t>(c), 4511);
    // The third notice is handled before another frame arrives, so it counts and brings the total
    // to 2.
    ASSERT_TRUE(handleReadingNotice(queued.back(), notices, ctx));
    EXPECT_EQ(window.totalReadingCount, 2);
}

} // namespace
} // namespace z31::testing
