// z31 sim --replay run as a tester runs it: a survey written with z31 sim
// --write is played back on the virtual ports and logged again with z31 log;
// the new file must hold the recording's own frames and sentences, in order.
// Deadlines are generous; the verdicts come from files and exit codes.
#include "SimProcess.h"
#include "ToolRun.h"

#include "config/SettingValues.h"
#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/RecordReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace z31;
using namespace std::chrono_literals;

namespace {

using z31::test::runZ31;
using z31::test::SimProcess;
using z31::test::ToolHomeTest;
using z31::test::ToolRun;

std::vector<std::string> readingFrames(const std::vector<std::string>& records)
{
    std::vector<std::string> frames;
    for (const std::string& r : records)
        if (r[0] == 'T')
            frames.push_back(r.substr(0, 12));
    return frames;
}

// The accepted sentences of the file, each put together from its records.
std::vector<std::string> sentences(const std::vector<std::string>& records)
{
    std::vector<std::string> out;
    std::string text;
    for (const std::string& r : records) {
        if (r[0] == '@')
            text = r.substr(1, 25);
        else if (r[0] == '#')
            text += r.substr(1, 25);
        else if (r[0] == '!' && !text.empty()) {
            text.erase(text.find_last_not_of(' ') + 1);
            out.push_back(text);
            text.clear();
        }
    }
    return out;
}

// `part` appears in `whole` as one unbroken run, in the same order.
bool containsRun(const std::vector<std::string>& whole, const std::vector<std::string>& part)
{
    return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string joined(const std::vector<std::string>& records)
{
    std::string bytes;
    for (const std::string& r : records)
        bytes += r;
    return bytes;
}

int defaultFramesPerReading()
{
    SurveyConfig cfg;
    setDefaults(cfg);
    recomputeDerived(cfg);
    return cfg.framesPerReading;
}

class SimReplay : public ToolHomeTest {
protected:
    SimReplay() : ToolHomeTest("z31-sim-replay") {}

    // A recorded survey of `positions` GPS epochs, its records.
    std::vector<std::string> writeSurvey(const fs::path& file, int positions)
    {
        const ToolRun w = runZ31(home_, {"sim", "--write", QString::fromStdString(file.string()), "--positions",
                                         QString::number(positions), "--seed", "7"});
        EXPECT_EQ(w.exitCode, 0) << w.output;
        return RecordReader::readAll(file);
    }

    // Plays `file` at `speed` and logs it for `seconds` into `logged`.
    void replayAndLog(const fs::path& file, const fs::path& logged, SimProcess& sim, const char* speed = "10",
                      const char* seconds = "4")
    {
        sim.start(home_, {"--replay", QString::fromStdString(file.string()), "--speed", speed});
        ASSERT_TRUE(sim.waitReady()) << sim.output() << sim.errors();
        const ToolRun log =
            runZ31(home_, {"log", "--file", QString::fromStdString(logged.string()), "--duration", seconds});
        ASSERT_EQ(log.exitCode, 0) << log.output;
        EXPECT_EQ(sim.waitFinished(60s), 0) << sim.output() << sim.errors();
    }

    void saveSettings(int gpsInput)
    {
        SurveyConfig cfg;
        setDefaults(cfg);
        cfg.gpsInput = gpsInput;
        const fs::path settings = home_ / "Zandor31MK2" / "Zandor31MK2_230.INI";
        fs::create_directories(settings.parent_path());
        ASSERT_TRUE(SettingsFile(settings).save(cfg));
    }
};

// Each reading's frame is sent framesPerReading times, so the logger, which
// keeps one frame in that many, records every reading of the file: an unbroken
// run of the recording's frames, not every other one.
TEST_F(SimReplay, LoggedAgainHoldsTheRecordedFramesAndSentencesInOrder)
{
    const std::vector<std::string> original = writeSurvey(home_ / "day.T31", 150);
    SimProcess sim;
    replayAndLog(home_ / "day.T31", home_ / "again.T31", sim);
    EXPECT_NE(sim.output().find("replay ended"), std::string::npos) << sim.output();

    const std::vector<std::string> again = RecordReader::readAll(home_ / "again.T31");
    const std::vector<std::string> frames = readingFrames(again);
    const std::vector<std::string> sent = sentences(again);
    // Four seconds at ten times the recorded speed: dozens of each.
    ASSERT_GE(frames.size(), 50u);
    ASSERT_GE(sent.size(), 10u);
    EXPECT_TRUE(containsRun(readingFrames(original), frames));
    EXPECT_TRUE(containsRun(sentences(original), sent));
}

TEST_F(SimReplay, AFileWithoutPositionsReplaysTheInstrumentAlone)
{
    std::vector<std::string> records = writeSurvey(home_ / "day.T31", 150);
    // The recording of a run with the GPS off: no sentences, no swath bars.
    std::erase_if(records, [](const std::string& r) { return std::string("@#!?\"{").find(r[0]) != std::string::npos; });
    writeBytes(home_ / "instrument.T31", joined(records));
    saveSettings(GPS_INPUT_DISABLED);

    SimProcess sim;
    replayAndLog(home_ / "instrument.T31", home_ / "again.T31", sim);
    EXPECT_NE(sim.output().find("no GPS sentences"), std::string::npos) << sim.output();
    EXPECT_NE(sim.output().find(" 0 GPS sentences,"), std::string::npos) << sim.output();

    const std::vector<std::string> again = RecordReader::readAll(home_ / "again.T31");
    const std::vector<std::string> frames = readingFrames(again);
    ASSERT_GE(frames.size(), 50u);
    EXPECT_TRUE(containsRun(readingFrames(records), frames));
    EXPECT_TRUE(sentences(again).empty());
}

// A pause in the recording (here five recorded seconds, one at speed 5)
// stays silent, so the logging run sees the instrument lost there, as it
// would have been, and goes on with the frames after it.
TEST_F(SimReplay, APauseInTheRecordingIsSilent)
{
    std::vector<std::string> records = writeSurvey(home_ / "day.T31", 60);
    int readings = 0;
    bool after = false;
    for (std::string& r : records) {
        if (after && std::string("T!X").find(r[0]) != std::string::npos) {
            char tick[11];
            std::snprintf(tick, sizeof tick, "%10lu", std::stoul(r.substr(16, 10)) + 5000);
            r.replace(16, 10, tick);
        }
        if (r[0] == 'T' && ++readings == 150)
            after = true;
    }
    writeBytes(home_ / "paused.T31", joined(records));

    SimProcess sim;
    replayAndLog(home_ / "paused.T31", home_ / "again.T31", sim, "5", "8");
    const std::vector<std::string> again = RecordReader::readAll(home_ / "again.T31");
    const long breaks =
        std::count_if(again.begin(), again.end(), [](const std::string& r) { return r.rfind("X1CONN BRK 1", 0) == 0; });
    EXPECT_GE(breaks, 1);
    const std::vector<std::string> frames = readingFrames(again);
    ASSERT_GE(frames.size(), 100u);
    EXPECT_TRUE(containsRun(readingFrames(records), frames));
}

// The ports and the duration are taken as for the walk.
TEST_F(SimReplay, PortsAndDurationAsForTheWalk)
{
    writeSurvey(home_ / "day.T31", 60);
    SimProcess sim;
    sim.start(home_, {"--replay", QString::fromStdString((home_ / "day.T31").string()), "--instrument-port", "7",
                      "--gps-port", "9", "--duration", "1"});
    ASSERT_TRUE(sim.waitReady()) << sim.output() << sim.errors();
    EXPECT_EQ(sim.instrument.com, 7);
    EXPECT_EQ(sim.gps.com, 9);
    EXPECT_TRUE(fs::is_symlink(sim.instrument.link));
    // A minute of recording cut to a second.
    EXPECT_EQ(sim.waitFinished(60s), 0) << sim.output() << sim.errors();
    EXPECT_NE(sim.output().find("z31 sim: stopped after"), std::string::npos) << sim.output();
    EXPECT_FALSE(fs::exists(fs::symlink_status(sim.instrument.link)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(sim.gps.link)));
}

// Held, the ports outlive the recording until the stop signal, so a window
// logging against them meets silence, not vanished ports.
TEST_F(SimReplay, HeldThePortsStayAfterTheRecordingUntilStopped)
{
    writeSurvey(home_ / "day.T31", 20);
    SimProcess sim;
    sim.start(home_, {"--replay", QString::fromStdString((home_ / "day.T31").string()), "--speed", "100", "--hold"});
    ASSERT_TRUE(sim.waitReady()) << sim.output() << sim.errors();
    // 20 s of recording at a hundred times: over within a second.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(fs::is_symlink(sim.instrument.link)) << sim.output();
    EXPECT_TRUE(fs::is_symlink(sim.gps.link));
    sim.terminate();
    EXPECT_EQ(sim.waitFinished(15s), 0) << sim.output() << sim.errors();
    EXPECT_NE(sim.output().find("z31 sim: the recording ended after"), std::string::npos) << sim.output();
    EXPECT_NE(sim.output().find("z31 sim: replay ended after"), std::string::npos) << sim.output();
    EXPECT_FALSE(fs::exists(fs::symlink_status(sim.instrument.link)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(sim.gps.link)));
}

// Whatever the damage, the replay plays every record before the damaged one,
// then stops with that record's number and exit code 1.
TEST_F(SimReplay, ADamagedRecordStopsTheReplayWithItsNumber)
{
    const std::vector<std::string> original = writeSurvey(home_ / "day.T31", 60);
    auto nth = [&](char kind, int n) {
        for (std::size_t i = 0; i < original.size(); ++i)
            if (original[i][0] == kind && --n == 0)
                return i;
        return original.size();
    };
    struct Case {
        const char* name;
        std::size_t index; // 0-based
        void (*damage)(std::string& record);
    };
    const Case cases[] = {
        {"no line feed", nth('T', 50), [](std::string& r) { r[26] = 'x'; }},
        {"reading without its tick", nth('T', 80), [](std::string& r) { r.replace(16, 10, 10, ' '); }},
        {"continuation without its beginning", nth('@', 12), [](std::string& r) { r[0] = '#'; }},
    };
    const int copies = defaultFramesPerReading();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.index, original.size());
        std::vector<std::string> records = original;
        c.damage(records[c.index]);
        const fs::path file = home_ / (std::string("damaged-") + std::to_string(c.index) + ".T31");
        writeBytes(file, joined(records));
        const auto before = original.begin() + static_cast<long>(c.index);
        const long readings = std::count_if(original.begin(), before, [](const std::string& r) { return r[0] == 'T'; });
        const long trailers = std::count_if(original.begin(), before, [](const std::string& r) { return r[0] == '!'; });

        SimProcess sim;
        sim.start(home_, {"--replay", QString::fromStdString(file.string()), "--speed", "1000"});
        ASSERT_TRUE(sim.waitReady()) << sim.output() << sim.errors();
        EXPECT_EQ(sim.waitFinished(60s), 1) << sim.output() << sim.errors();
        EXPECT_NE(sim.errors().find("record " + std::to_string(c.index + 1) + " damaged"), std::string::npos)
            << sim.errors();
        const std::string played =
            ": " + std::to_string(readings * copies) + " frames, " + std::to_string(trailers) + " GPS sentences,";
        EXPECT_NE(sim.output().find(played), std::string::npos) << played << "\n" << sim.output();
    }
}

TEST_F(SimReplay, BadOptionsAreUsageErrors)
{
    writeSurvey(home_ / "day.T31", 5);
    const QString file = QString::fromStdString((home_ / "day.T31").string());
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"--replay", file, "--speed", "0"}, "--speed: a number above 0 and up to 1000 is expected, not '0'"},
        {{"--replay", file, "--speed", "-2"}, "not '-2'"},
        {{"--replay", file, "--speed", "fast"}, "not 'fast'"},
        {{"--replay", file, "--speed", "5000"}, "not '5000'"},
        {{"--speed", "10"}, "--speed goes with --replay FILE"},
        {{"--hold"}, "--hold goes with --replay FILE"},
        {{"--replay", file, "--dipole", "H"}, "--dipole does not go with --replay"},
        {{"--replay", file, "--write", "x.T31", "--positions", "3"}, "--write does not go with --replay"},
        {{"--replay", ""}, "--replay needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun r = runZ31(home_, QStringList{"sim"} + c.args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(SimReplay, AFileThatIsNoSurveyIsRefused)
{
    writeBytes(home_ / "notes.T31", "not a survey, just some notes\n");
    const ToolRun r = runZ31(home_, {"sim", "--replay", QString::fromStdString((home_ / "notes.T31").string())});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("not a survey data file"), std::string::npos) << r.output;
}

} // namespace
