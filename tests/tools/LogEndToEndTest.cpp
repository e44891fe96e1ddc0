// z31 log against z31 sim: the built tools run as separate processes on the
// simulator's pseudo-terminals, in a temporary program data folder, and the
// data files they leave are read back with the program's record reader and
// file summary. Each test waits for events with generous deadlines; the
// verdicts come from the files and the exit codes, never from sleeps.
#include "SimProcess.h"
#include "TestFolder.h"

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/RecordReader.h"
#include "datafile/SurveyFileInfo.h"
#include "gps/Utm.h"
#include "platform/Ticks.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace z31;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t RECORD = 27;

// One run of the built z31 with ZANDOR31_HOME set; collects both outputs.
class Tool {
public:
    ~Tool() { stop(); }

    void start(const fs::path& home, const QStringList& args, std::function<void()> childSetup = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDOR31_HOME", QString::fromStdString(home.string()));
        process_.setProcessEnvironment(env);
        if (childSetup)
            process_.setChildProcessModifier(childSetup);
        process_.start(Z31_TOOL, args);
    }

    // Waits until standard output holds `text`; false when the process ended
    // or the deadline passed first.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            collect();
            if (out_.find(text) != std::string::npos)
                return true;
            if (process_.state() == QProcess::NotRunning || Clock::now() >= deadline)
                return false;
            process_.waitForReadyRead(100);
        }
    }

    // The exit code, or -1 for a crash, a kill or no end within the limit.
    int waitFinished(std::chrono::milliseconds limit)
    {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(static_cast<int>(limit.count())))
            return -1;
        collect();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    void signal(int s) { ::kill(static_cast<pid_t>(process_.processId()), s); }
    bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }

    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    std::string outputs() const { return "--- stdout\n" + out_ + "--- stderr\n" + err_; }

private:
    void collect()
    {
        out_ += process_.readAllStandardOutput().toStdString();
        err_ += process_.readAllStandardError().toStdString();
    }

    QProcess process_;
    std::string out_;
    std::string err_;
};

Tick tickOf(const std::string& record) { return static_cast<Tick>(std::stoul(record.substr(16, 10))); }

// An event record: "X", the text in 11 columns, the tick.
bool isEvent(const std::string& record, std::string text)
{
    text.resize(11, ' ');
    return record[0] == 'X' && record.compare(1, 11, text) == 0;
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every byte of the file is in whole 27-byte records ending in a line feed.
void expectWholeRecords(const fs::path& path)
{
    const std::string bytes = fileBytes(path);
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(bytes.size() % RECORD, 0u) << bytes.size() << " bytes";
    std::size_t torn = 0;
    for (std::size_t end = RECORD - 1; end < bytes.size(); end += RECORD)
        torn += bytes[end] != '\n';
    EXPECT_EQ(torn, 0u) << "records without their line feed";
    std::string error;
    const auto info = readSurveyFileInfo(path, error);
    ASSERT_TRUE(info) << error;
    EXPECT_FALSE(info->damaged()) << (info->problems.empty() ? "" : info->problems.front());
    EXPECT_EQ(info->trailingBytes, 0u);
    ASSERT_FALSE(info->headers.empty());
    EXPECT_TRUE(info->headers.front().complete);
}

class LogEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { home_ = z31::testing::freshTestFolder("z31-log-e2e"); }
    void TearDown() override
    {
        sim_.stop();
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    // z31 sim on the default ports (COM4 and COM6, as the default settings).
    bool startSim(const QStringList& args)
    {
        sim_.start(home_, QStringList{"sim"} + args);
        return sim_.waitForOutput("z31 sim: running", 15s);
    }

    void startLog(Tool& log, const QStringList& args, std::function<void()> childSetup = {})
    {
        log.start(home_, QStringList{"log"} + args, std::move(childSetup));
    }

    fs::path home_;
    Tool sim_;
};

} // namespace

// A 20-second run through an instrument silence and a GPS silence, then a
// second run that appends to the same file.
TEST_F(LogEndToEnd, RunRecordsReadingsPositionsAndBreaksAndAppendingContinuesTheFile)
{
    // Simulator seconds: the instrument is silent from 10 s for 2 s, the GPS
    // from 14 s for 4 s; the logger starts within a few seconds and logs 22 s.
    ASSERT_TRUE(startSim({"--duration", "60", "--seed", "5", "--em31-silence", "10:2", "--gps-silence", "14:4"}))
        << sim_.outputs();
    const fs::path path = home_ / "RUN.T31";
    Tool log;
    startLog(log, {"--file", QString::fromStdString(path.string()), "--duration", "22"});
    ASSERT_EQ(log.waitFinished(60s), 0) << log.outputs();

    // One status line a second, the run's state in each; the end in Stand By.
    std::size_t logging = 0;
    for (std::size_t at = log.out().find("Logging (Auto)  readings"); at != std::string::npos;
         at = log.out().find("Logging (Auto)  readings", at + 1))
        ++logging;
    EXPECT_GE(logging, 20u) << log.out();
    EXPECT_NE(log.out().find("Stand By (Auto)  readings"), std::string::npos) << log.out();
    EXPECT_NE(log.err().find("duration reached"), std::string::npos) << log.err();
    EXPECT_NE(log.err().find("instrument: Lost Connection, trying"), std::string::npos) << log.err();

    expectWholeRecords(path);
    const std::string firstRun = fileBytes(path);
    const std::vector<std::string> records = RecordReader::readAll(path);
    std::string error;
    const auto info = readSurveyFileInfo(path, error);
    ASSERT_TRUE(info) << error;
    ASSERT_EQ(info->headers.size(), 1u);
    EXPECT_FALSE(info->headers[0].appended);
    EXPECT_EQ(records[0].substr(0, 5), "ZNR31");
    EXPECT_EQ(info->events.count("$STARTED") ? info->events.at("$STARTED") : 0, 1);
    EXPECT_EQ(info->events.count("PAUSED") ? info->events.at("PAUSED") : 0, 1);

    // $STARTED before every reading, position and break; PAUSED after them.
    std::size_t started = records.size(), paused = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (isEvent(records[i], "$STARTED"))
            started = i;
        if (isEvent(records[i], "PAUSED"))
            paused = i;
    }
    ASSERT_LT(started, paused);
    std::vector<Tick> readings, positions, instrumentBreaks;
    std::optional<Tick> gpsBreak;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& r = records[i];
        const bool inRun = i > started && i < paused;
        if (r[0] == 'T') {
            EXPECT_TRUE(inRun) << "reading record " << i;
            readings.push_back(tickOf(r));
        } else if (r[0] == '!' && r[7] == 'p') {
            EXPECT_TRUE(inRun) << "position group " << i;
            positions.push_back(tickOf(r));
        } else if (isEvent(r, "1CONN BRK 1")) {
            EXPECT_TRUE(inRun);
            instrumentBreaks.push_back(tickOf(r));
        } else if (isEvent(r, "GPS CONN BR")) {
            EXPECT_FALSE(gpsBreak) << "a second GPS break";
            gpsBreak = tickOf(r);
        }
    }
    EXPECT_EQ(info->readings, static_cast<long>(readings.size()));
    EXPECT_EQ(info->instrumentBreaks, static_cast<long>(instrumentBreaks.size()));
    EXPECT_EQ(info->gpsBreaks, 1);

    // Readings: rising ticks at 10.5 / framesPerReading a second, with one gap
    // where the instrument was silent.
    ASSERT_GE(readings.size(), 50u);
    std::vector<Tick> steps;
    for (std::size_t i = 1; i < readings.size(); ++i) {
        EXPECT_GT(readings[i], readings[i - 1]) << "reading " << i;
        steps.push_back(readings[i] - readings[i - 1]);
    }
    const auto gap = std::max_element(steps.begin(), steps.end());
    EXPECT_GE(*gap, 1700u);
    EXPECT_LE(*gap, 2800u);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](Tick s) { return s > 1000; }), 1);
    const double seconds = (readings.back() - readings.front() - *gap) / 1000.0;
    const double rate = (readings.size() - 2) / seconds;
    const double expected = 10.5 / framesPerReadingFor(SurveyConfig{}.readingPeriod);
    EXPECT_NEAR(rate, expected, expected * 0.1) << readings.size() << " readings in " << seconds << " s";

    // "1CONN BRK 1" about every 300 ms, all inside the instrument's gap.
    const Tick gapStart = readings[gap - steps.begin()];
    const Tick gapEnd = readings[gap - steps.begin() + 1];
    EXPECT_GE(instrumentBreaks.size(), 4u);
    EXPECT_LE(instrumentBreaks.size(), 8u);
    for (std::size_t i = 0; i < instrumentBreaks.size(); ++i) {
        EXPECT_GT(instrumentBreaks[i], gapStart + 150) << "break " << i;
        EXPECT_LT(instrumentBreaks[i], gapEnd) << "break " << i;
        if (i > 0) {
            EXPECT_GE(instrumentBreaks[i] - instrumentBreaks[i - 1], 200u);
            EXPECT_LE(instrumentBreaks[i] - instrumentBreaks[i - 1], 500u);
        }
    }

    // Positions about once a second, one silence of the GPS with its break
    // event, and positions again after it.
    ASSERT_TRUE(gpsBreak);
    ASSERT_GE(positions.size(), 8u);
    std::vector<Tick> beforeBreak;
    std::size_t afterBreak = 0;
    for (Tick t : positions) {
        if (static_cast<std::int32_t>(t - *gpsBreak) < 0)
            beforeBreak.push_back(t);
        else
            ++afterBreak;
    }
    EXPECT_GE(afterBreak, 2u);
    ASSERT_GE(beforeBreak.size(), 4u);
    EXPECT_GE(*gpsBreak - beforeBreak.back(), 3000u);
    for (std::size_t i = 1; i < beforeBreak.size(); ++i) {
        EXPECT_GT(beforeBreak[i] - beforeBreak[i - 1], 900u);
        EXPECT_LT(beforeBreak[i] - beforeBreak[i - 1], 2100u);
    }
    const double meanPeriod = (beforeBreak.back() - beforeBreak.front()) / double(beforeBreak.size() - 1);
    EXPECT_NEAR(meanPeriod, 1000.0, 250.0);
    // The map side ran without a window: the walk left swath bars in the file.
    EXPECT_GT(info->bars, 0);

    // Appending with the same settings passes the checks: the first run's bytes
    // stay as they were and an appended header ("zNR31") starts the new part.
    Tool append;
    startLog(append, {"--file", QString::fromStdString(path.string()), "--append", "--duration", "4"});
    ASSERT_EQ(append.waitFinished(60s), 0) << append.outputs();
    EXPECT_NE(append.err().find("(existing file, to be appended)"), std::string::npos) << append.err();
    expectWholeRecords(path);
    const std::string both = fileBytes(path);
    ASSERT_GT(both.size(), firstRun.size());
    EXPECT_EQ(both.compare(0, firstRun.size(), firstRun), 0) << "the first run's records changed";
    const auto appended = readSurveyFileInfo(path, error);
    ASSERT_TRUE(appended) << error;
    ASSERT_EQ(appended->headers.size(), 2u);
    EXPECT_TRUE(appended->headers[1].appended);
    EXPECT_EQ(static_cast<std::size_t>(appended->headers[1].record), firstRun.size() / RECORD);
    EXPECT_EQ(both.substr(firstRun.size(), 5), "zNR31");
    EXPECT_EQ(appended->events.at("$STARTED"), 2);
    EXPECT_EQ(appended->events.at("PAUSED"), 2);
    EXPECT_GT(appended->readings, info->readings);
}

// The instrument's adapter pulled out for 6 s and plugged in again as a new
// device under the same COM name: the run goes on logging, marks the gap with
// break events, reopens the port and marks the reconnection once, and the
// readings come back at their rate.
TEST_F(LogEndToEnd, UnpluggedInstrumentIsReopenedAndTheRunGoesOn)
{
    ASSERT_TRUE(startSim({"--duration", "60", "--seed", "17", "--em31-unplug", "10:6"})) << sim_.outputs();
    const fs::path path = home_ / "UNPLUG.T31";
    Tool log;
    startLog(log, {"--file", QString::fromStdString(path.string()), "--duration", "30"});
    ASSERT_EQ(log.waitFinished(60s), 0) << log.outputs();
    EXPECT_NE(log.err().find("instrument: Lost Connection, trying"), std::string::npos) << log.err();
    EXPECT_NE(log.err().find("instrument: port reopened, frames again"), std::string::npos) << log.err();

    expectWholeRecords(path);
    std::string error;
    const auto info = readSurveyFileInfo(path, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->instrumentReconnections, 1);

    // Readings, then only breaks, the reconnection, and readings again.
    std::vector<Tick> before, after, breaks;
    std::optional<Tick> reconnection;
    for (const std::string& r : RecordReader::readAll(path)) {
        if (r[0] == 'T') {
            (reconnection ? after : before).push_back(tickOf(r));
            if (!reconnection) {
                EXPECT_TRUE(breaks.empty()) << "a reading inside the gap";
            }
        } else if (isEvent(r, "1CONN BRK 1")) {
            EXPECT_FALSE(reconnection) << "a break after the reconnection";
            breaks.push_back(tickOf(r));
        } else if (isEvent(r, "1CONN RECON")) {
            EXPECT_FALSE(reconnection) << "a second reconnection";
            reconnection = tickOf(r);
        }
    }
    ASSERT_TRUE(reconnection);
    ASSERT_GE(before.size(), 10u);
    ASSERT_GE(after.size(), 40u);
    // 6 s without the port, and at most one 3 s attempt period more, at a break every 300 ms.
    const Tick gap = after.front() - before.back();
    EXPECT_GE(gap, 5500u);
    EXPECT_LE(gap, 10000u);
    EXPECT_GE(breaks.size(), 15u);
    EXPECT_LE(breaks.size(), 35u);
    EXPECT_GT(breaks.front(), before.back());
    EXPECT_LE(breaks.back(), *reconnection);
    EXPECT_LE(*reconnection, after.front() + 200);
    // The readings after it keep the instrument's pace.
    const double rate = (after.size() - 1) / ((after.back() - after.front()) / 1000.0);
    const double expected = 10.5 / framesPerReadingFor(SurveyConfig{}.readingPeriod);
    EXPECT_NEAR(rate, expected, expected * 0.1);
}

// The data file may grow to a limit set on the logger's process (as a full
// disk would stop it): the write that crosses it fails, the warning is
// printed, the run lands in Stand By and the file keeps only whole records.
TEST_F(LogEndToEnd, FullDiskStopsRecordingInStandByWithoutATornRecord)
{
    ASSERT_TRUE(startSim({"--duration", "60", "--seed", "9"})) << sim_.outputs();
    // Not a multiple of the record length, so the failing write is cut inside a record.
    constexpr rlim_t LIMIT = 80 * RECORD + 13;
    const fs::path path = home_ / "FULL.T31";
    Tool log;
    startLog(log, {"--file", QString::fromStdString(path.string()), "--duration", "40"}, [] {
        // In the child between fork and exec: only async-signal-safe calls.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{LIMIT, LIMIT};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(log.waitFinished(60s), 3) << log.outputs();

    EXPECT_NE(log.err().find("WARNING: Cannot write to the data file / " + path.string()), std::string::npos)
        << log.err();
    // The last status line shows the run in Stand By.
    const std::size_t last = log.out().rfind("z31 log: ", log.out().rfind(" s  "));
    ASSERT_NE(last, std::string::npos) << log.out();
    EXPECT_NE(log.out().find("Stand By (Auto)", last), std::string::npos) << log.out();

    expectWholeRecords(path);
    const auto size = fs::file_size(path);
    EXPECT_LE(size, LIMIT);
    EXPECT_GT(size, LIMIT - 8 * RECORD) << "the file stopped well before the limit";
    std::string error;
    const auto info = readSurveyFileInfo(path, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->events.at("$STARTED"), 1);
    EXPECT_GT(info->readings, 0);
}

// SIGKILL at a random moment of a run leaves whole records only; SIGINT and
// SIGTERM pause and close the file.
TEST_F(LogEndToEnd, KilledRunsLeaveWholeRecordsAndSignalsPauseCleanly)
{
    ASSERT_TRUE(startSim({"--duration", "120", "--seed", "11"})) << sim_.outputs();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("kill times seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> killAfterMs(1000, 4000);

    for (int round = 0; round < 5; ++round) {
        const fs::path path = home_ / ("KILL" + std::to_string(round) + ".T31");
        Tool log;
        startLog(log, {"--file", QString::fromStdString(path.string())});
        ASSERT_TRUE(log.waitForOutput("z31 log: logging into", 30s)) << log.outputs();
        // The moment of the kill, not a verdict.
        const int ms = killAfterMs(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        log.signal(SIGKILL);
        log.waitFinished(10s);
        EXPECT_TRUE(log.crashed());
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(ms) + " ms into logging");
        expectWholeRecords(path);
        std::string error;
        const auto info = readSurveyFileInfo(path, error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->events.at("$STARTED"), 1);
        EXPECT_EQ(info->events.count("PAUSED"), 0u);
    }

    for (int s : {SIGINT, SIGTERM}) {
        const fs::path path = home_ / (s == SIGINT ? "INT.T31" : "TERM.T31");
        Tool log;
        startLog(log, {"--file", QString::fromStdString(path.string())});
        ASSERT_TRUE(log.waitForOutput("Logging (Auto)  readings", 30s)) << log.outputs();
        log.signal(s);
        EXPECT_EQ(log.waitFinished(20s), 0) << log.outputs();
        EXPECT_NE(log.err().find(s == SIGINT ? "SIGINT: pausing" : "SIGTERM: pausing"), std::string::npos) << log.err();
        expectWholeRecords(path);
        const std::vector<std::string> records = RecordReader::readAll(path);
        std::vector<std::string> events;
        for (const std::string& r : records)
            if (r[0] == 'X')
                events.push_back(r.substr(1, 11));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "PAUSED     ");
    }
}

// Without a port the run cannot start: the reason and exit code 1, and no
// file. An existing file is never overwritten without --append.
TEST_F(LogEndToEnd, RunsThatCannotStartSayWhyAndTouchNothing)
{
    // No simulator: COM4 is /dev/ttyS3 or nothing, and no instrument answers.
    Tool log;
    const fs::path path = home_ / "NONE.T31";
    startLog(log, {"--file", QString::fromStdString(path.string()), "--duration", "5", "--instrument-port", "98",
                   "--gps-port", "99"});
    EXPECT_EQ(log.waitFinished(30s), 1) << log.outputs();
    EXPECT_NE(log.err().find("the run could not start: "), std::string::npos) << log.err();
    EXPECT_FALSE(fs::exists(path));

    const fs::path existing = home_ / "OLD.T31";
    std::ofstream(existing, std::ios::binary) << "ZNR31 not to be touched";
    Tool again;
    startLog(again, {"--file", QString::fromStdString(existing.string())});
    EXPECT_EQ(again.waitFinished(30s), 1) << again.outputs();
    EXPECT_NE(again.err().find("exists; it is left untouched"), std::string::npos) << again.err();
    EXPECT_EQ(fileBytes(existing), "ZNR31 not to be touched");

    Tool bad;
    startLog(bad, {"--duration", "0"});
    EXPECT_EQ(bad.waitFinished(30s), 2) << bad.outputs();
}

// With the GPS or the instrument disabled in the settings the run logs
// without it: readings only into a ".T31", positions only into a ".GXY".
TEST_F(LogEndToEnd, FollowsSettingsWithoutGpsOrWithoutInstrument)
{
    ASSERT_TRUE(startSim({"--duration", "60", "--seed", "13"})) << sim_.outputs();
    const fs::path settingsPath = home_ / "Zandor31MK2" / "Zandor31MK2_230.INI";
    fs::create_directories(settingsPath.parent_path());

    struct Case {
        const char* name;
        int instrumentEnabled;
        int gpsInput;
        const char* extension;
        QStringList overrides; // this run only: the settings file must stay as it is
    };
    for (const Case& c : {Case{"NOGPS", 1, 0, ".T31", {"--kind", "0"}}, Case{"NOEM", 0, 1, ".GXY", {}}}) {
        SCOPED_TRACE(c.name);
        SurveyConfig cfg;
        setDefaults(cfg);
        cfg.instrumentEnabled = c.instrumentEnabled;
        cfg.gpsInput = c.gpsInput;
        // No --file: the proposed name in the data folder, here the test's folder.
        cfg.dataFolder = home_.string() + "/";
        ASSERT_TRUE(SettingsFile(settingsPath).save(cfg));
        const std::string settingsBefore = fileBytes(settingsPath);
        Tool log;
        startLog(log, QStringList{"--duration", "3"} + c.overrides);
        ASSERT_EQ(log.waitFinished(60s), 0) << log.outputs();
        if (!c.overrides.isEmpty()) {
            EXPECT_EQ(fileBytes(settingsPath), settingsBefore);
        }

        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(home_))
            if (QString::fromStdString(entry.path().extension().string()).compare(c.extension, Qt::CaseInsensitive) ==
                0)
                files.push_back(entry.path());
        ASSERT_EQ(files.size(), 1u);
        expectWholeRecords(files[0]);
        std::string error;
        const auto info = readSurveyFileInfo(files[0], error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->headers[0].instrumentEnabled, c.instrumentEnabled);
        EXPECT_EQ(info->headers[0].gpsInput, c.gpsInput);
        if (c.instrumentEnabled) {
            EXPECT_GE(info->readings, 10);
            EXPECT_EQ(info->sentenceGroups, 0);
        } else {
            EXPECT_EQ(info->readings, 0);
            EXPECT_GE(info->positionGroups, 2);
        }
        fs::remove(files[0]);
    }
}

// A logged survey exported: every reading with a position lies where the
// simulated instrument was when its frame was sent, with the antenna on the
// instrument and with the antenna off to its side and behind it. The run
// with offsets lasts long enough to take the walk round the end of a line.
TEST_F(LogEndToEnd, ExportedReadingsLieWhereTheInstrumentWas)
{
    const fs::path settingsPath = home_ / "Zandor31MK2" / "Zandor31MK2_230.INI";
    fs::create_directories(settingsPath.parent_path());
    struct Case {
        double offset; // across and along, metres
        int seconds;
    };
    for (const Case c : {Case{0.0, 8}, Case{-0.3, 40}}) {
        SCOPED_TRACE(c.offset);
        SurveyConfig cfg;
        setDefaults(cfg);
        cfg.gpsOffsetX = c.offset;
        cfg.gpsOffsetY = c.offset;
        cfg.dataFolder = home_.string() + "/";
        ASSERT_TRUE(SettingsFile(settingsPath).save(cfg));

        const fs::path frames = home_ / "frames.txt";
        const QString offset = QString::number(c.offset) + ":" + QString::number(c.offset);
        ASSERT_TRUE(startSim({"--duration", QString::number(c.seconds + 20), "--gps-rate", "10", "--seed", "21",
                              "--antenna-offset", offset, "--log-frames", QString::fromStdString(frames.string())}))
            << sim_.outputs();
        const fs::path path = home_ / "WALK.T31";
        fs::remove(path);
        Tool log;
        startLog(log, {"--file", QString::fromStdString(path.string()), "--duration", QString::number(c.seconds)});
        ASSERT_EQ(log.waitFinished(120s), 0) << log.outputs();
        sim_.stop();

        Tool exporter;
        exporter.start(home_, {"export", QString::fromStdString(path.string()), "--out",
                               QString::fromStdString((home_ / "walk.csv").string())});
        ASSERT_EQ(exporter.waitFinished(60s), 0) << exporter.outputs();

        // Frames sent: the steady clock's milliseconds and where the walker was.
        struct Sent {
            double ms, latitude, longitude;
        };
        std::vector<Sent> sent;
        std::ifstream in(frames, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos || line.size() < space + 15)
                continue;
            std::istringstream position(line.substr(space + 14));
            Sent s{std::stod(line.substr(0, space)), 0.0, 0.0};
            if (position >> s.latitude >> s.longitude)
                sent.push_back(s);
        }
        ASSERT_GT(sent.size(), 50u);

        std::ifstream csv(home_ / "walk.csv");
        std::string row;
        std::getline(csv, row);
        long readings = 0, positioned = 0;
        double worst = 0.0;
        while (std::getline(csv, row)) {
            std::vector<std::string> f;
            std::istringstream fields(row);
            for (std::string field; std::getline(fields, field, ',');)
                f.push_back(field);
            ASSERT_GE(f.size(), 11u) << row;
            ++readings;
            if (f[10] != "1")
                continue;
            ++positioned;
            // The frame this reading came from: the last one sent before it
            // arrived (ticks are the same clock, cut to 32 bits).
            const Tick tick = static_cast<Tick>(std::stoul(f[0]));
            const Sent* match = nullptr;
            Tick best = 1000;
            for (const Sent& s : sent) {
                const Tick lag = tick - static_cast<Tick>(static_cast<std::uint64_t>(s.ms));
                if (lag < best) {
                    best = lag;
                    match = &s;
                }
            }
            ASSERT_NE(match, nullptr) << row;
            int zone = 18;
            const UtmPoint walker = geodeticToUtm(match->latitude, match->longitude, zone, true);
            const double off = std::hypot(std::stod(f[3]) - walker.easting, std::stod(f[4]) - walker.northing);
            worst = std::max(worst, off);
            EXPECT_LE(off, 0.25) << row << "\nthe walker was at " << walker.easting << " " << walker.northing;
        }
        std::printf("antenna offset %.1f: %ld of %ld readings positioned, the farthest %.3f m from the walker\n",
                    c.offset, positioned, readings, worst);
        EXPECT_GE(positioned, readings * 8 / 10);
        EXPECT_GE(readings, c.seconds * 4L);
        fs::remove(frames);
    }
}
