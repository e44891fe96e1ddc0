// z31 sim as the program meets it: the built tool runs on pseudo-terminals
// linked in a temporary ports folder; the program's own frame finder, command
// exchange and NMEA reader listen on the ports.
#include "SimProcess.h"

#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"
#include "platform/qt/QtSerialPort.h"

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "gps/GpsLink.h"
#include "gps/GpsPortOpening.h"
#include "gps/NmeaReader.h"
#include "instrument/Em31Link.h"
#include "instrument/InstrumentCommand.h"
#include "instrument/InstrumentPortOpening.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <regex>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace z31;
using z31::test::SimProcess;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Asks about the link itself and not its target, so a link whose device is gone still counts. A
// missing path gives false, and no error throws.
bool isLink(const fs::path& p)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

class SimEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart; a folder left by an
        // earlier process with the same id is cleared first.
        home_ = fs::temp_directory_path() / ("z31-sim-test-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        // The ports are opened by this process too, through the same folder.
        ::setenv("ZANDOR31_HOME", home_.c_str(), 1);
        // Asked for only after the home folder is set in the environment, so that the test and the
        // simulator agree on the folder.
        ports_ = Paths::portsFolder();
    }
    void TearDown() override
    {
        ::unsetenv("ZANDOR31_HOME");
        // With an error code, a folder that cannot be deleted does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    fs::path home_;
    fs::path ports_;
};

// XORs the bytes of the body and gives two upper-case hex digits, as NMEA checksums are written:
// "AB" is 0x41 ^ 0x42 = 3, so "03". The cast keeps bytes above 127 from being sign-extended, which
// would set bits beyond the two digits.
std::string xorOf(const std::string& body)
{
    unsigned x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", x);
    return hex;
}

// Lines of the GPS stream that start with "$", split at CR LF.
struct GpsCapture {
    std::string bytes;
    // Set together with the first byte; it means nothing while bytes is empty.
    Tick firstByteTick = 0;
    // Cuts off whatever stands before the first "$" of a line, and skips lines without one. A last
    // line still lacking its CR LF is left out, so a capture that stops in mid-sentence yields no
    // false checksum error.
    std::vector<std::string> sentences() const
    {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos)
                break;
            const std::string line = bytes.substr(at, end - at);
            const std::size_t dollar = line.find('$');
            if (dollar != std::string::npos)
                out.push_back(line.substr(dollar));
            at = end + 2;
        }
        return out;
    }
};

// "$body*hh" with a correct checksum.
bool checksumOk(const std::string& sentence)
{
    // The star must be followed by exactly two characters. In "$AB*03" it is at 3 and the size is
    // 6; the two characters from 1 on, "AB", are summed and compared with "03".
    const std::size_t star = sentence.find('*');
    if (sentence.empty() || sentence[0] != '$' || star == std::string::npos || star + 3 != sentence.size())
        return false;
    return sentence.substr(star + 1) == xorOf(sentence.substr(1, star - 1));
}

// Reads the GPS port on its own thread into the program's NMEA reader, keeping the raw bytes.
class GpsListener {
public:
    // The thread is started in the body, not in the initialiser list, because it uses stop_ and
    // mutex_, which are declared after thread_ and would not exist yet. The port is held by
    // reference and must outlive the thread.
    explicit GpsListener(SerialPort& port) : reader_(link_, runMode_, NmeaReaderSettings::fromConfig(SurveyConfig{}))
    {
        reader_.start(systemTicks().now());
        thread_ = std::thread([this, &port] {
            std::uint8_t b = 0;
            while (!stop_.load()) {
                // Any result other than a byte or a closed port just goes round again, which is
                // where stop_ is looked at. So stop() waits until the current readByte returns.
                const ReadResult r = port.readByte(b);
                if (r == ReadResult::Closed)
                    break;
                if (r != ReadResult::Byte)
                    continue;
                const Tick now = systemTicks().now();
                reader_.feed(b, now);
                // The lock covers only the capture; the reader is fed before it is taken, by this
                // thread alone.
                std::lock_guard lock(mutex_);
                if (capture_.bytes.empty())
                    capture_.firstByteTick = now;
                capture_.bytes += static_cast<char>(b);
            }
        });
    }
    ~GpsListener() { stop(); }
    // May be called twice: after the first join the thread is no longer joinable, so the
    // destructor's call does nothing more than set the flag again.
    void stop()
    {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    GpsCapture capture() const
    {
        std::lock_guard lock(mutex_);
        return capture_;
    }
    // Takes no lock here, so the tests ask only after stop() has joined the thread that feeds the
    // reader.
    NmeaReaderStats stats() const { return reader_.stats(); }

private:
    // link_ and runMode_ are declared before reader_ because its constructor is given both, and
    // members are built in order of declaration.
    GpsLink link_;
    std::atomic<RunMode> runMode_{RunMode::Auto};
    NmeaReader reader_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    GpsCapture capture_;
};

// Ticks of every valid frame the program's frame finder accepts.
struct FrameTicks {
    std::mutex mutex;
    std::vector<Tick> ticks;
    // To be called before the link starts, so that no frame is missed. The callback keeps a
    // pointer to this object, so the link must be stopped while the object still lives.
    void attach(Em31Link& link)
    {
        // One frame per reading, so that each frame leaves its own tick and the frame rate can be
        // worked out from them.
        link.setFramesPerReading(1);
        link.setReadingCallback([this](Em31Frame frame) {
            std::lock_guard lock(mutex);
            ticks.push_back(frame.tick);
        });
    }
    std::vector<Tick> snapshot()
    {
        std::lock_guard lock(mutex);
        return ticks;
    }
};

} // namespace

// The simulator ends by itself after five seconds. In that time the test opens both ports, sends
// one command, and then lets the readers listen until the process has exited; the figures are
// checked only after the readers have stopped.
TEST_F(SimEndToEnd, StreamsAtTheInstrumentsRateAnswersCommandsAndCleansUp)
{
    SimProcess sim(home_);
    sim.start({"--duration", "5", "--seed", "7"});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    // No settings file: the default ports, COM4 and COM6.
    EXPECT_EQ(sim.instrument.com, 4);
    EXPECT_EQ(sim.gps.com, 6);
    ASSERT_TRUE(isLink(ports_ / "COM4"));
    ASSERT_TRUE(isLink(ports_ / "COM6"));
    EXPECT_EQ(fs::read_symlink(ports_ / "COM4").string(), sim.instrument.device);
    EXPECT_EQ(fs::read_symlink(ports_ / "COM6").string(), sim.gps.device);

    SurveyConfig cfg;
    const ShowMessage noReport = [](const std::string&, const std::string&) {};
    QtSerialPort instrumentPort;
    QtSerialPort gpsPort;
    ASSERT_EQ(OpenInstrumentPort(instrumentPort, cfg, true, noReport), 1);
    ASSERT_EQ(OpenGpsPort(gpsPort, cfg, noReport), 1);

    // The command exchange first, while no reader thread holds the port.
    InstrumentCommandPort command{instrumentPort, [] { return false; }};
    // Starts at a value other than the one expected, so the check below shows that the exchange
    // set it.
    int acknowledgement = -1;
    EXPECT_EQ(SendInstrumentCommand(command, 'H', 'X', 0, acknowledgement), 1);
    EXPECT_EQ(acknowledgement, 1); // "K"

    GpsListener gps(gpsPort);
    Em31Link em31;
    FrameTicks frames;
    frames.attach(em31);
    ASSERT_TRUE(em31.start(instrumentPort, systemTicks()));

    EXPECT_EQ(sim.waitFinished(), 0) << sim.errors();
    // Readers first, then the ports: the threads read from them until they are stopped.
    em31.stop();
    gps.stop();
    instrumentPort.close();
    gpsPort.close();

    const std::vector<Tick> ticks = frames.snapshot();
    ASSERT_GE(ticks.size(), 2u);
    const Tick span = ticksSince(ticks.back(), ticks.front());
    // Ticks are milliseconds. Three seconds leaves room within the five for opening the ports and
    // for the command exchange, and is long enough for a steady rate.
    ASSERT_GE(span, 3000u) << ticks.size() << " frames";
    // n ticks enclose n - 1 intervals: 43 frames over 4000 ms make 42 * 1000 / 4000 = 10.5 per
    // second.
    const double rate = (ticks.size() - 1) * 1000.0 / span;
    RecordProperty("framesPerSecond", std::to_string(rate));
    EXPECT_GE(rate, 10.0);
    EXPECT_LE(rate, 11.0);
    EXPECT_EQ(em31.counters().badFrameMark, 0u);

    const NmeaReaderStats stats = gps.stats();
    EXPECT_GE(stats.accepted, 6u); // three epochs of GGA and GSA at least
    EXPECT_EQ(stats.rejected(), 0u);
    const std::vector<std::string> sentences = gps.capture().sentences();
    EXPECT_GE(sentences.size(), 6u);
    for (const std::string& s : sentences)
        EXPECT_TRUE(checksumOk(s)) << s;

    EXPECT_FALSE(isLink(ports_ / "COM4"));
    EXPECT_FALSE(isLink(ports_ / "COM6"));
}

TEST_F(SimEndToEnd, PortsComeFromTheSettingsFileWhichStaysUntouched)
{
    SurveyConfig cfg;
    // The settings hold the COM number less one, while the simulator reports the number itself and
    // names its links by it.
    cfg.instrumentPort = 7; // COM8
    cfg.gpsPort = 8;        // COM9
    SettingsFile file;
    ASSERT_TRUE(file.save(cfg));
    // The time is kept as well as the bytes, since a rewrite with the same content would show only
    // in the time.
    const auto written = fs::last_write_time(file.path());
    std::string before;
    {
        std::ifstream in(file.path(), std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }

    SimProcess sim(home_);
    // Thirty seconds is more than the test needs; it is ended early, and that must still give exit
    // code 0 and take the links away.
    sim.start({"--duration", "30"});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    EXPECT_EQ(sim.instrument.com, 8);
    EXPECT_EQ(sim.gps.com, 9);
    EXPECT_TRUE(isLink(ports_ / "COM8"));
    EXPECT_TRUE(isLink(ports_ / "COM9"));
    sim.terminate();
    EXPECT_EQ(sim.waitFinished(), 0) << sim.errors();
    EXPECT_FALSE(isLink(ports_ / "COM8"));
    EXPECT_FALSE(isLink(ports_ / "COM9"));

    // The options override the settings.
    SimProcess other(home_);
    // Only the instrument port is given, so the GPS port must still come from the settings, COM9.
    other.start({"--duration", "30", "--instrument-port", "4"});
    ASSERT_TRUE(other.waitReady()) << other.output();
    EXPECT_EQ(other.instrument.com, 4);
    EXPECT_EQ(other.gps.com, 9);
    other.terminate();
    EXPECT_EQ(other.waitFinished(), 0) << other.errors();

    std::ifstream in(file.path(), std::ios::binary);
    const std::string after(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(after, before);
    EXPECT_EQ(fs::last_write_time(file.path()), written);
}

TEST_F(SimEndToEnd, ReplacesStaleLinksAndLeavesOtherFilesAlone)
{
    // A regular file in a port's place is never replaced.
    {
        std::ofstream(ports_ / "COM4") << "not a link";
    }
    SimProcess refused(home_);
    refused.start({"--duration", "30"});
    // The refusal must come before the simulator reports ready, with exit code 1 and the port
    // named in the errors.
    EXPECT_FALSE(refused.waitReady());
    EXPECT_EQ(refused.waitFinished(), 1);
    EXPECT_NE(refused.errors().find("COM4"), std::string::npos) << refused.errors();
    EXPECT_FALSE(isLink(ports_ / "COM4"));
    std::ifstream in(ports_ / "COM4");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a link");
    EXPECT_FALSE(isLink(ports_ / "COM6")); // nothing left behind

    // Links left by a simulator that died are taken over.
    fs::remove(ports_ / "COM4");
    fs::create_symlink("/nonexistent/pts/9", ports_ / "COM4");
    fs::create_symlink("/dev/pts/999", ports_ / "COM6");
    SimProcess sim(home_);
    sim.start({"--duration", "30"});
    ASSERT_TRUE(sim.waitReady()) << sim.output() << sim.errors();
    // That a link exists proves nothing here, as the stale ones did too; it must lead to the new
    // simulator's device.
    EXPECT_EQ(fs::read_symlink(ports_ / "COM4").string(), sim.instrument.device);
    EXPECT_EQ(fs::read_symlink(ports_ / "COM6").string(), sim.gps.device);
    sim.interrupt(); // Ctrl+C
    EXPECT_EQ(sim.waitFinished(), 0);
    EXPECT_FALSE(isLink(ports_ / "COM4"));
    EXPECT_FALSE(isLink(ports_ / "COM6"));
}

TEST_F(SimEndToEnd, FaultsOnDemand)
{
    SimProcess sim(home_);
    // Both silences cover the first two of four seconds, which leaves about two for the data. The
    // raised GPS rate puts enough sentences into that time for some to be damaged and some to stay
    // whole.
    sim.start({"--duration", "4", "--gps-rate", "10", "--bad-checksum", "30", "--garbage", "30", "--em31-silence",
               "0:2", "--gps-silence", "0:2", "--seed", "5"});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    // Taken after the simulator is ready, so part of its silence may already be over. That is why
    // the checks below ask for 1000 ms and not the full 2000: with 300 ms gone, the first frame
    // comes some 1700 ms after this tick.
    const Tick opened = systemTicks().now();
    SurveyConfig cfg;
    const ShowMessage noReport = [](const std::string&, const std::string&) {};
    QtSerialPort instrumentPort;
    QtSerialPort gpsPort;
    ASSERT_EQ(OpenInstrumentPort(instrumentPort, cfg, true, noReport), 1);
    ASSERT_EQ(OpenGpsPort(gpsPort, cfg, noReport), 1);
    GpsListener gps(gpsPort);
    Em31Link em31;
    FrameTicks frames;
    frames.attach(em31);
    ASSERT_TRUE(em31.start(instrumentPort, systemTicks()));

    EXPECT_EQ(sim.waitFinished(), 0) << sim.errors();
    em31.stop();
    gps.stop();

    // Both devices kept quiet for their first two seconds, then frames came
    // through the garbage.
    const std::vector<Tick> ticks = frames.snapshot();
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_GE(ticksSince(ticks.front(), opened), 1000u);

    const NmeaReaderStats stats = gps.stats();
    EXPECT_GT(stats.accepted, 0u);
    EXPECT_GT(stats.rejectedBadChecksum, 0u);
    const GpsCapture capture = gps.capture();
    // Must hold before firstByteTick is used, which would otherwise still be 0.
    ASSERT_FALSE(capture.bytes.empty());
    EXPECT_GE(ticksSince(capture.firstByteTick, opened), 1000u);
    std::size_t good = 0;
    std::size_t bad = 0;
    for (const std::string& s : capture.sentences())
        (checksumOk(s) ? good : bad) += 1;
    EXPECT_GT(good, 0u);
    EXPECT_GT(bad, 0u);
    // Random bytes before some sentences: more bytes than the lines hold.
    std::size_t lineBytes = 0;
    // Adds 2 for the CR LF that sentences() takes off. What stood before a "$" was cut off there
    // too, so garbage shows up as the surplus in the raw bytes.
    for (const std::string& s : capture.sentences())
        lineBytes += s.size() + 2;
    EXPECT_GT(capture.bytes.size(), lineBytes);
}

// A port that nobody had open holds no old frames for the client that opens
// it (a plain client that does not purge, unlike the program's reader).
TEST_F(SimEndToEnd, ClientOpeningLateSeesFreshFrames)
{
    SimProcess sim(home_);
    sim.start({"--duration", "30"});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    // Two seconds unread: some twenty frames the port must not keep.
    std::this_thread::sleep_for(2s);
    // O_NOCTTY keeps the port from becoming the controlling terminal of the test; O_NONBLOCK keeps
    // the open and the reads from waiting.
    const int fd = ::open((ports_ / "COM4").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // Raw mode, because a terminal's usual line mode holds bytes back until a line ends and may
    // turn CR into LF, which would upset the count of '\r' below. The settings are applied with
    // TCSANOW, which keeps unread input; TCSAFLUSH would discard it and so hide the old frames
    // this test looks for.
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    std::string bytes;
    const auto end = Clock::now() + 300ms;
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        // Waits at most 20 ms at a time, so the loop gets back to the clock even when nothing
        // arrives.
        if (::poll(&p, 1, 20) > 0) {
            char buffer[512];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    sim.terminate();
    EXPECT_EQ(sim.waitFinished(), 0);
    // About three frames arrive in 300 ms; the old ones would add twenty.
    const auto frames = std::count(bytes.begin(), bytes.end(), '\r');
    // Each '\r' is taken as one frame. The limits allow for uneven timing around the expected
    // three, yet stay well below the 3 + 20 = 23 that a kept backlog would give.
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 8);
}

TEST_F(SimEndToEnd, HelpAndBadOptions)
{
    SimProcess help(home_);
    help.start({"--help"});
    EXPECT_EQ(help.waitFinished(), 0);
    EXPECT_NE(help.output().find("--bad-checksum"), std::string::npos);

    SimProcess bad(home_);
    // A refused option value ends with exit code 2, unlike the 1 for a port that cannot be taken.
    bad.start({"--gps-rate", "50"});
    EXPECT_EQ(bad.waitFinished(), 2);
    EXPECT_NE(bad.errors().find("--gps-rate"), std::string::npos);
    // Both runs share this home folder, so neither the help nor the refused option may have made a
    // link.
    EXPECT_TRUE(fs::is_empty(ports_));
}
