// z31 nmea --port against z31 sim on a pseudo-terminal: rows as the positions
// arrive, about one a second, a clean stop on --duration, SIGINT and SIGTERM
// with the counts, and the program's own report when the port cannot be opened.
#include "SimProcess.h"
#include "Z31Nmea.h"

#include "platform/Paths.h"
#include "platform/PortErrorText.h"
#include "platform/SerialPort.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace z31::test;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

class NmeaLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::temp_directory_path() / ("z31-nmea-live-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        ::setenv("ZANDOR31_HOME", home_.c_str(), 1); // for Paths::portsFolder() here
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("ZANDOR31_HOME", QString::fromStdString(home_.string()));
    }
    void TearDown() override
    {
        if (nmea_.state() != QProcess::NotRunning) {
            nmea_.kill();
            nmea_.waitForFinished(5000);
        }
        sim_.kill();
        ::unsetenv("ZANDOR31_HOME");
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    // Starts z31 sim (GGA with GSA at 1 Hz) and waits for its "running"
    // report; gives the COM number of its GPS port, 0 if it did not start.
    int startSim()
    {
        sim_.start(home_, {"--duration", "30"});
        if (!sim_.waitReady())
            return 0;
        return sim_.gps.com;
    }

    void startNmea(const QStringList& args)
    {
        nmea_.setProcessEnvironment(env_);
        nmea_.start(Z31_TOOL, QStringList{"nmea"} + args);
    }

    // Reads the tool's output until it has printed `rows` CSV rows. True only
    // if they came before the summary, that is, printed as they came: held in
    // a buffer they would all arrive with the summary at the end.
    bool rowsBeforeSummary(int rows, std::chrono::milliseconds limit = 15s)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            output_ += nmea_.readAllStandardOutput().toStdString();
            if (output_.find("\n# bytes: ") != std::string::npos)
                return false;
            int csvLines = 0; // the column names, then the rows
            std::size_t at = 0;
            for (std::size_t end; (end = output_.find('\n', at)) != std::string::npos; at = end + 1)
                if (output_.compare(at, 2, "# ") != 0)
                    ++csvLines;
            if (csvLines > rows)
                return true;
            if (nmea_.state() == QProcess::NotRunning)
                return false;
            nmea_.waitForReadyRead(100);
        }
        return false;
    }

    // Waits for the end and splits everything the tool printed.
    NmeaRun finish(std::chrono::milliseconds limit = 15s)
    {
        NmeaRun run;
        if (!nmea_.waitForFinished(static_cast<int>(limit.count())))
            return run;
        run.output = output_ + nmea_.readAllStandardOutput().toStdString();
        run.errors = nmea_.readAllStandardError().toStdString();
        run.exitCode = nmea_.exitStatus() == QProcess::NormalExit ? nmea_.exitCode() : -1;
        parseNmeaOutput(run);
        output_.clear();
        return run;
    }

    fs::path home_;
    QProcessEnvironment env_;
    SimProcess sim_;
    QProcess nmea_;
    std::string output_;
};

double secondsOfDay(const std::string& hhmmss)
{
    return std::stoi(hhmmss.substr(0, 2)) * 3600.0 + std::stoi(hhmmss.substr(3, 2)) * 60.0 +
           std::stod(hhmmss.substr(6));
}

// The simulator's fixes: valid, near its default origin 45.3876 N 75.6960 W.
void expectSimFixes(const NmeaRun& run)
{
    for (const auto& p : run.positions) {
        EXPECT_EQ(p.at("valid"), "valid");
        EXPECT_NEAR(std::stod(p.at("latitude")), 45.3876, 0.002);
        EXPECT_NEAR(std::stod(p.at("longitude")), -75.6960, 0.002);
    }
    EXPECT_EQ(run.count("valid fixes"), run.positions.size());
    EXPECT_EQ(run.count("rejected, no *"), 0u);
    EXPECT_EQ(run.count("rejected, bad checksum"), 0u);
    EXPECT_GT(run.count("bytes"), 0u);
}

} // namespace

TEST_F(NmeaLive, FourSecondsOfTheSimulatorGiveAboutOnePositionASecond)
{
    const int com = startSim();
    ASSERT_GT(com, 0) << sim_.output();
    startNmea({"--port", QString("COM%1").arg(com), "--duration", "4"});
    EXPECT_TRUE(rowsBeforeSummary(2)) << output_;
    const NmeaRun run = finish();
    ASSERT_EQ(run.exitCode, 0) << run.errors << run.output;
    EXPECT_NE(run.output.find("live from COM" + std::to_string(com)), std::string::npos) << run.output;

    // A 1 Hz receiver for 4 s: every fix handed on, one a second of its own time.
    EXPECT_GE(run.positions.size(), 3u) << run.output;
    EXPECT_LE(run.positions.size(), 5u) << run.output;
    EXPECT_EQ(run.rows.size(), run.positions.size()) << run.output;
    EXPECT_EQ(run.count("positions handed on"), run.positions.size());
    for (std::size_t i = 1; i < run.positions.size(); ++i)
        EXPECT_NEAR(secondsOfDay(run.positions[i].at("time")) - secondsOfDay(run.positions[i - 1].at("time")), 1.0,
                    1e-6)
            << run.output;
    expectSimFixes(run);
}

TEST_F(NmeaLive, StopsCleanlyOnSigintAndSigtermAndTheBusyPortIsReported)
{
    const int com = startSim();
    ASSERT_GT(com, 0) << sim_.output();
    const QString port = QString("COM%1").arg(com);
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        startNmea({"--port", port});
        ASSERT_TRUE(rowsBeforeSummary(1)) << output_;
        if (signal == SIGINT) {
            // The port is taken: a second reader gets the program's report.
            const NmeaRun busy = runNmea({"--port", port, "--duration", "1"}, home_);
            EXPECT_EQ(busy.exitCode, 1);
            EXPECT_NE(busy.errors.find(std::string(z31::PORT_ERROR_TITLE) + ": " +
                                       z31::portErrorText(z31::PORT_ERROR_ACCESS_DENIED, com - 1,
                                                          z31::PORT_DEVICE_GNSS)),
                      std::string::npos)
                << busy.errors;
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(nmea_.processId()), signal), 0);
        const NmeaRun run = finish();
        ASSERT_EQ(run.exitCode, 0) << run.errors << run.output;
        EXPECT_GE(run.positions.size(), 1u);
        EXPECT_NE(run.count("lines completed"), UINT64_MAX) << "no summary:\n" << run.output;
        expectSimFixes(run);
    }
}

TEST_F(NmeaLive, APortThatCannotBeOpenedGivesTheProgramsReport)
{
    // COM42 names an adapter that is unplugged: its link points nowhere.
    const fs::path ports = z31::Paths::portsFolder();
    fs::create_directories(ports);
    fs::create_symlink(home_ / "unplugged", ports / "COM42");
    const NmeaRun run = runNmea({"--port", "COM42", "--duration", "1"}, home_);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "z31 nmea: " + std::string(z31::PORT_ERROR_TITLE) + ": " +
                              z31::portErrorText(z31::PORT_ERROR_NOT_FOUND, 41, z31::PORT_DEVICE_GNSS) + "\n");
    EXPECT_TRUE(run.output.empty()) << run.output;
}
