// New Line, Quick Line, New Station and Comment on a whole session in Stand By
// with its data file: what the dialogs are offered, what the run's settings
// become, the records in the file and the saved settings.
#include "RunTestSupport.h"

#include "config/SettingsFile.h"
#include "logging/LoggingSession.h"

#include <gmock/gmock.h>

namespace z31::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// The constructor only fills `config`; the session is built later, in standByAt(). A test can
// therefore still change a setting such as `lineSequence` before that call, then run one command
// and compare `config`, the new records and the saved file.
class LineCommandsTest : public SessionFixture {
protected:
    LineCommandsTest()
    {
        config.gpsInput = 0; // File needs no fix
        config.surveyLine = "4";
        config.lineIncrement = 0.5;
        config.lineDirection = 2; // North
        config.startStation = 10.0;
        config.stationIncrementAuto = 0.5;
        // Both calls work from the settings above, so they come after the assignments.
        recomputeDerived(config);
        initRunValues(config);
    }

    // A run in Stand By with a new data file; the line has reached `station`.
    void standByAt(double station)
    {
        // Order matters: the session needs its first frame before File, and the picker's answer
        // has to be queued before firstButton() asks for a name.
        makeSession();
        startWithFirstFrame(*session, ports, queue);
        picker.answers.push_back((folder_ / "RUN.T31").string());
        session->firstButton();
        // ASSERT_EQ returns from the function it stands in, which is why this helper returns void.
        ASSERT_EQ(session->status().runState, RunState::StandBy);
        // The station is put straight into `config`, as if the line had been logged up to it.
        // `startStation` stays at 10.0, so the tests can tell the two apart.
        config.currentStation = station;
        // Counted after File, so the records written on opening the file do not appear in
        // newRecords().
        recordsBefore = records(path()).size();
        view.clear();
    }

    // Valid only once standByAt() has created the session.
    std::filesystem::path path() const { return session->dataFile().path(); }

    // The records written since standByAt().
    std::vector<std::string> newRecords() const
    {
        // The file is read again at each call and the first `recordsBefore` records are dropped.
        // This relies on the file only growing; with fewer records than the baseline the iterator
        // range would be invalid.
        const auto all = records(path());
        return {all.begin() + static_cast<std::ptrdiff_t>(recordsBefore), all.end()};
    }

    SurveyConfig savedSettings() const
    {
        // Read into a fresh object, so a value that was changed in `config` but not saved shows up
        // as a difference.
        SurveyConfig saved;
        EXPECT_TRUE(settings.read(saved));
        return saved;
    }

    std::size_t recordsBefore = 0;
};

TEST_F(LineCommandsTest, QuickLineInAlternateTurnsRoundWhereTheLastLineEnded)
{
    config.lineSequence = 0; // Alternate
    standByAt(27.5);
    // Kept so that the check below is for one more line, whatever the count was on reaching Stand
    // By.
    const int lines = session->status().lineCount;
    EXPECT_DOUBLE_EQ(session->quickLineNumber(), 4.5);

    // No answer is queued here, and the view's default reply counts as Yes.
    EXPECT_TRUE(session->quickLine());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "Quick Line");
    EXPECT_EQ(view.messages[0].text, "New Line: 4.50");
    EXPECT_EQ(view.messages[0].buttons, MessageButtons::YesNo);

    EXPECT_EQ(config.surveyLine, "4.50");
    EXPECT_EQ(config.lineDirection, 1) << "South";
    EXPECT_DOUBLE_EQ(config.stationIncrement, -0.5);
    EXPECT_DOUBLE_EQ(config.startStation, 27.5);
    EXPECT_DOUBLE_EQ(config.currentStation, 27.5);
    EXPECT_EQ(session->status().lineCount, lines + 1);
    EXPECT_EQ(session->status().lineReadingCount, 0);

    const auto written = newRecords();
    // The five records come in a fixed order: line, start station, direction with increment, date
    // and time, time mark. Blanks are part of the comparison: the station ends in column 12 and
    // the increment in column 19.
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[0], "L4.50                     ");
    EXPECT_EQ(written[1], "B      27.50              ");
    EXPECT_EQ(written[2], "AS           -0.500       ");
    EXPECT_THAT(written[3], StartsWith("Z17052024 09:05:07"));
    EXPECT_THAT(written[4], StartsWith("*09:05:07.250"));
    const SurveyConfig saved = savedSettings();
    EXPECT_EQ(saved.surveyLine, "4.50");
    EXPECT_EQ(saved.lineDirection, 1);
    EXPECT_DOUBLE_EQ(saved.startStation, 27.5);
}

// Only the sequence differs from the Alternate case. The station jumps from 31.0 back to the start
// at 10.0, and direction and increment keep their values.
TEST_F(LineCommandsTest, QuickLineOneWayGoesBackToTheStartStation)
{
    config.lineSequence = 1; // One Way
    standByAt(31.0);
    EXPECT_TRUE(session->quickLine());
    EXPECT_DOUBLE_EQ(config.currentStation, 10.0);
    EXPECT_DOUBLE_EQ(config.startStation, 10.0);
    EXPECT_EQ(config.lineDirection, 2) << "North again";
    EXPECT_DOUBLE_EQ(config.stationIncrement, 0.5);
    const auto written = newRecords();
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[1], "B      10.00              ");
    EXPECT_EQ(written[2], "AN            0.500       ");
}

TEST_F(LineCommandsTest, QuickLineAnsweredNoChangesNothing)
{
    standByAt(27.5);
    view.answers.push_back(MessageAnswer::No);
    // A full copy taken after standByAt(), so the comparison covers just what the refused command
    // did.
    const SurveyConfig before = config;
    EXPECT_FALSE(session->quickLine());
    EXPECT_EQ(config.surveyLine, before.surveyLine);
    EXPECT_EQ(config.lineDirection, before.lineDirection);
    EXPECT_DOUBLE_EQ(config.currentStation, 27.5);
    EXPECT_TRUE(newRecords().empty());
    // standByAt() cleared the view, so this is the one redraw caused by the refused question.
    EXPECT_THAT(view.of("redraw"), ElementsAre("Profiles"));
}

// The proposal is worked out from the current run: 4 plus 0.5 gives "4.50", direction 2 becomes 1,
// and the start is the station reached, with the increment reversed.
TEST_F(LineCommandsTest, NewLineOffersTheNextLineAndKeepsTwelveCharacters)
{
    config.lineSequence = 0; // Alternate
    standByAt(27.5);
    NewLineValues v = session->newLineValues();
    EXPECT_EQ(v, (NewLineValues{"4", "27.500", "4.50", "0.50", 0, 1, "27.500", "-0.500"}));
    EXPECT_EQ(config.surveyLine, "4") << "nothing changes before OK";

    v.newLine = "ABCDEFGHIJKLMNOPQRST"; // 20 characters
    v.lineIncrement = "2";
    v.lineSequence = 1;
    // Direction 3 is written as the letter E in the A record. The increment is taken as entered,
    // so -2.5 stays negative and is not derived from the direction.
    v.lineDirection = 3;
    v.startStation = "100.25";
    v.stationIncrement = "-2.5";
    EXPECT_TRUE(session->applyNewLine(v));

    EXPECT_EQ(config.surveyLine, "ABCDEFGHIJKL");
    EXPECT_DOUBLE_EQ(config.lineIncrement, 2.0);
    EXPECT_EQ(config.lineSequence, 1);
    EXPECT_EQ(config.lineDirection, 3);
    EXPECT_DOUBLE_EQ(config.startStation, 100.25);
    EXPECT_DOUBLE_EQ(config.currentStation, 100.25);
    EXPECT_DOUBLE_EQ(config.stationIncrement, -2.5);
    // Back to 0 so that the first reading of the new line belongs to the start station; the
    // reading handler advances from the second reading on.
    EXPECT_EQ(session->status().stationAdvance, 0);
    EXPECT_EQ(session->status().lineReadingCount, 0);

    const auto written = newRecords();
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[0], "LABCDEFGHIJKL             ");
    EXPECT_EQ(written[1], "B     100.25              ");
    EXPECT_EQ(written[2], "AE           -2.500       ");
    EXPECT_THAT(written[4], StartsWith("*"));
    EXPECT_EQ(savedSettings().surveyLine, "ABCDEFGHIJKL");
}

// With One Way the direction stays 2, the start is the old 10.000 and not the 27.500 reached, and
// the increment keeps its sign. The proposed number is 0 plus 0.5.
TEST_F(LineCommandsTest, NewLineOneWayOffersTheSameDirectionAndStart)
{
    config.lineSequence = 1;
    config.surveyLine = "Line 7"; // the number of a name is its leading number: 0
    standByAt(27.5);
    EXPECT_EQ(session->newLineValues(), (NewLineValues{"Line 7", "27.500", "0.50", "0.50", 1, 2, "10.000", "0.500"}));
}

// Unlike a new line, this writes two records and no line or start record.
TEST_F(LineCommandsTest, NewStationWritesTheStationAndATimeMark)
{
    standByAt(27.5);
    const NewStationValues offered = session->newStationValues();
    EXPECT_EQ(offered, (NewStationValues{"4", "10.000", "27.500", ""}));

    NewStationValues v = offered;
    v.newStation = "-12.345";
    EXPECT_TRUE(session->applyNewStation(v));
    EXPECT_DOUBLE_EQ(config.currentStation, -12.345);
    EXPECT_DOUBLE_EQ(config.startStation, 10.0) << "the line keeps its start";
    EXPECT_EQ(session->status().stationAdvance, 0);
    EXPECT_TRUE(view.has("resetCurvePosition", ""));

    const auto written = newRecords();
    ASSERT_EQ(written.size(), 2u);
    // The record shows the station with two decimals, while `config` above keeps -12.345.
    EXPECT_EQ(written[0], "S     -12.35  09:05:07.250");
    EXPECT_THAT(written[1], StartsWith("*09:05:07.250"));
    EXPECT_TRUE(std::filesystem::exists(settings.path())) << "settings saved";
}

TEST_F(LineCommandsTest, ACommentKeepsItsFirstElevenCharacters)
{
    standByAt(0.0);
    EXPECT_TRUE(session->comment("FENCE CORNER 12")); // 15 characters
    const auto written = newRecords();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_THAT(written[0], StartsWith("CFENCE CORNE    "));
    // Column 0 is the kind letter and columns 1 to 11 hold the text, so the cut-off "R 12" must
    // leave blanks here.
    EXPECT_EQ(written[0].substr(12, 4), "    ");
}

TEST_F(LineCommandsTest, NothingOutsideStandBy)
{
    standByAt(5.0);
    session->firstButton(); // Go
    ASSERT_TRUE(session->status().logging());
    // Counted after Go, so records written by Go itself are not blamed on the refused commands.
    const std::size_t atGo = records(path()).size();
    const std::string line = config.surveyLine;
    EXPECT_FALSE(session->quickLine());
    // Asking for the offered values is possible while logging; applying them is what gets refused.
    EXPECT_FALSE(session->applyNewLine(session->newLineValues()));
    EXPECT_FALSE(session->newStation(1.0));
    EXPECT_FALSE(session->comment("X"));
    // The refusals are silent: Quick Line does not even put its question.
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(config.surveyLine, line);
    EXPECT_DOUBLE_EQ(config.currentStation, 5.0);
    EXPECT_EQ(records(path()).size(), atGo);
}

} // namespace
} // namespace z31::testing
