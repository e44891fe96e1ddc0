// z31 sim --log-received: what the program writes to either simulated device
// lands in the log file, one escaped line per chunk, device by device.
#include "ReceivedLog.h"
#include "SimProcess.h"
#include "TestFolder.h"
#include "WaitFor.h"

#include "SimOptions.h"

#include "config/SurveyConfig.h"
#include "gps/GpsPortOpening.h"
#include "instrument/InstrumentPortOpening.h"
#include "platform/qt/QtSerialPort.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using namespace z31;
using namespace std::chrono_literals;

namespace {

using z31::testing::receivedBy;

TEST(SimReceivedLog, EscapesEveryByteThatIsNotPrintable)
{
    // The dollar sign, letter and space pass through unchanged. The backslash is doubled so that a
    // literal one cannot be read as the start of an escape, and 0x7F becomes \x7f, two lower-case
    // hex digits.
    const std::uint8_t bytes[] = {'$', 'A', ' ', '\\', '\r', '\n', 0x00, 0x7F, 0xE9};
    EXPECT_EQ(sim::escapeReceived(bytes, sizeof bytes), "$A \\\\\\r\\n\\x00\\x7f\\xe9");
}

// The ports folder of a fresh program data folder, shared with the simulator.
class SimReceivedLogRun : public ::testing::Test {
protected:
    // Set in this process too, because the test opens the ports itself; SimProcess hands the same
    // folder to its child.
    void SetUp() override { ::setenv("ZANDOR31_HOME", home.c_str(), 1); }
    void TearDown() override
    {
        ::unsetenv("ZANDOR31_HOME");
        // With an error_code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    const fs::path home = z31::testing::freshTestFolder("z31-sim-received");
};

TEST_F(SimReceivedLogRun, AppendsWhatBothDevicesReceive)
{
    const fs::path log = home / "received.log";
    {
        std::ofstream earlier(log);
        earlier << "GPS kept\n"; // appended to, never truncated
    }
    // If an assertion below returns early, the destructor still kills the child, before TearDown
    // removes its folder.
    z31::test::SimProcess sim(home);
    sim.start({"--duration", "30", "--log-received", QString::fromStdString(log.string())});
    ASSERT_TRUE(sim.waitReady()) << sim.output() << sim.errors();

    SurveyConfig cfg;
    const ShowMessage noReport = [](const std::string&, const std::string&) {};
    QtSerialPort instrumentPort;
    QtSerialPort gpsPort;
    ASSERT_EQ(OpenInstrumentPort(instrumentPort, cfg, true, noReport), 1);
    ASSERT_EQ(OpenGpsPort(gpsPort, cfg, noReport), 1);
    const std::string command = "$PASHS,NME,SAT,A,ON\r\n";
    // Four bytes, two of which need escaping: the backslash and 0x01.
    const std::string odd = "a\\b\x01";
    ASSERT_TRUE(gpsPort.write(command.data(), command.size()));
    ASSERT_TRUE(gpsPort.write(odd.data(), odd.size()));
    ASSERT_TRUE(instrumentPort.write("HX", 2));

    // The simulator logs in its own process, so the file is polled while it still runs. The
    // expected text joins the earlier line's "kept" with both writes, so it does not matter how
    // the bytes were split into chunks.
    EXPECT_TRUE(z31::testing::waitFor(
        [&] { return receivedBy(log, "GPS") == "kept" + command + odd && receivedBy(log, "EM31") == "HX"; }, 15s,
        [] { std::this_thread::sleep_for(50ms); }))
        << "GPS: " << receivedBy(log, "GPS") << "\nEM31: " << receivedBy(log, "EM31");
    instrumentPort.close();
    gpsPort.close();
    sim.kill();
}

} // namespace
