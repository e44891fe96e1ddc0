// QtSerialPort against pseudo-terminals linked into the ports folder: the test
// holds the master side and plays the device.
#include "platform/qt/QtSerialPort.h"

#include "platform/Paths.h"
#include "platform/PortNames.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace z31;
using namespace std::chrono_literals;

namespace {

// The ports need an application object and a private ports folder.
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // The process id keeps the folders of two runs at the same time apart, and the removal
        // clears what an earlier process with the same id may have left.
        home_ = fs::temp_directory_path() / ("z31-serial-test-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        ::setenv("ZANDOR31_HOME", home_.c_str(), 1);
        // QCoreApplication refers to argc and argv for its whole lifetime, so they are static;
        // plain locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "test_serial";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override
    {
        // The application ends here, while main is still running, rather than during static
        // destruction.
        app_.reset();
        // The error_code overload keeps a failed cleanup from throwing.
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

private:
    fs::path home_;
    std::unique_ptr<QCoreApplication> app_;
};

// The initializer registers the environment before main runs the tests. googletest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

// A pseudo-terminal pair; the slave is linked as <ports folder>/COM<index + 1>.
class PseudoTerminal {
public:
    // A constructor cannot use ASSERT, so a failed step just returns and leaves slave_ at -1 or
    // link_ empty, which ready() reports. Index 20 gives the link COM21.
    explicit PseudoTerminal(int comIndex)
    {
        // grantpt and unlockpt must succeed before the slave can be opened. O_NOCTTY keeps the
        // terminal from becoming the controlling terminal of the test process.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        slavePath_ = ::ptsname(master_);
        // Held open so the master never sees a hang-up between opens.
        slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
        if (slave_ < 0)
            return;
        // Without raw mode the line discipline would echo input, turn CR into LF, hold bytes back
        // until a line end and act on control characters, so binary data would not pass unchanged.
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        link_ = Paths::portsFolder() / ("COM" + std::to_string(comIndex + 1));
        // create_symlink throws if the name exists, so a link left by an earlier run has to go
        // first.
        fs::remove(link_);
        fs::create_symlink(slavePath_, link_);
    }
    ~PseudoTerminal()
    {
        if (!link_.empty())
            fs::remove(link_);
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
    }

    bool ready() const { return slave_ >= 0 && !link_.empty(); }
    const std::string& slavePath() const { return slavePath_; }

    void send(const std::string& bytes) const
    {
        // ASSERT_EQ needs a void function and leaves only send(), not the calling test.
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads from the master until `count` bytes came or the deadline passed.
    std::string receive(std::size_t count, std::chrono::milliseconds deadline = 5s) const
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (got.size() < count && std::chrono::steady_clock::now() < end) {
            // The master is opened in blocking mode, so a bare read could hang past the deadline.
            // Polling in 50 ms slices lets the loop look at the clock again.
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    fs::path link_;
};

SerialLineSettings lineWithTimeout(int readTimeoutMs)
{
    SerialLineSettings s;
    s.readTimeoutMs = readTimeoutMs;
    return s;
}

// Reads until `count` bytes came, the port closed or the deadline passed.
std::string readBytes(QtSerialPort& port, std::size_t count, std::chrono::milliseconds deadline = 5s)
{
    std::string got;
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::uint8_t byte = 0;
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
        // A Timeout only leads to another round. The deadline is checked between reads, so the
        // call can overrun it by one read timeout of the port.
        const ReadResult r = port.readByte(byte);
        if (r == ReadResult::Closed)
            break;
        if (r == ReadResult::Byte)
            got.push_back(static_cast<char>(byte));
    }
    return got;
}

constexpr int COM_INDEX = 20; // COM21, a name no real port of the test machine has

class QtSerialPortTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can rely on a
    // linked terminal.
    void SetUp() override { ASSERT_TRUE(pty_.ready()) << "no pseudo-terminal available"; }

    PseudoTerminal pty_{COM_INDEX};
};

} // namespace

TEST_F(QtSerialPortTest, BytesFromTheDeviceArriveInOrderAndWritesReachIt)
{
    QtSerialPort port;
    ASSERT_EQ(port.open(COM_INDEX, lineWithTimeout(50)), PORT_OK) << port.lastErrorText();
    EXPECT_TRUE(port.isOpen());

    std::string sent = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    // All 256 values include NUL, CR, LF, XON, XOFF and 0xFF, which a port with text translation
    // or software flow control would swallow or change.
    for (int i = 0; i < 256; ++i)
        sent.push_back(static_cast<char>(i));
    pty_.send(sent);
    EXPECT_EQ(readBytes(port, sent.size()), sent);

    // The explicit lengths keep the NUL, where a plain C string would end: 2 + 3 = 5 bytes are
    // expected at the master.
    const std::string command = std::string("S\r", 2) + std::string("\0\xff\n", 3);
    EXPECT_TRUE(port.write(command.data(), command.size()));
    EXPECT_EQ(pty_.receive(command.size()), command);
}

TEST_F(QtSerialPortTest, ReadTimesOutWhenTheLineIsQuiet)
{
    QtSerialPort port;
    ASSERT_EQ(port.open(COM_INDEX, lineWithTimeout(30)), PORT_OK) << port.lastErrorText();
    std::uint8_t byte = 0;
    EXPECT_EQ(port.readByte(byte), ReadResult::Timeout);
    pty_.send("X");
    EXPECT_EQ(readBytes(port, 1), "X");
    // A second timeout after the byte shows that exactly one arrived and that the earlier timeout
    // did not end the port.
    EXPECT_EQ(port.readByte(byte), ReadResult::Timeout);
}

TEST_F(QtSerialPortTest, PurgeDropsWhatArrivedBefore)
{
    QtSerialPort port;
    ASSERT_EQ(port.open(COM_INDEX, lineWithTimeout(50)), PORT_OK) << port.lastErrorText();
    pty_.send("OLD");
    ASSERT_EQ(readBytes(port, 1), "O"); // the rest of the write is now on this side
    port.purge();
    pty_.send("NEW");
    // Had the purge left the old bytes in place, the three bytes read here would be "LDN".
    EXPECT_EQ(readBytes(port, 3), "NEW");
}

TEST_F(QtSerialPortTest, CloseFromAnotherThreadWakesTheReader)
{
    QtSerialPort port;
    // A long timeout, so only close() can end the wait in time.
    ASSERT_EQ(port.open(COM_INDEX, lineWithTimeout(30000)), PORT_OK) << port.lastErrorText();

    std::atomic<bool> reading{false};
    std::promise<ReadResult> finished;
    auto lastResult = finished.get_future();
    // The flag is set just before the read, so the main thread closes the port only once the
    // reader has got that far. The loop goes on after a Timeout and ends only on Closed.
    std::thread reader([&] {
        std::uint8_t byte = 0;
        ReadResult r;
        do {
            reading = true;
            r = port.readByte(byte);
        } while (r != ReadResult::Closed);
        finished.set_value(r);
    });
    while (!reading)
        std::this_thread::yield();
    std::this_thread::sleep_for(50ms); // let it settle into the wait; the verdict does not hang on this

    std::thread closer([&] { port.close(); });
    closer.join();
    // The 10 s limit lies well below the 30 s read timeout, so a result in time comes from
    // close(). This is an EXPECT because leaving the test with the reader still joinable would
    // terminate the process.
    EXPECT_EQ(lastResult.wait_for(10s), std::future_status::ready) << "close() did not wake the reader";
    reader.join();
    EXPECT_EQ(lastResult.get(), ReadResult::Closed);
    EXPECT_FALSE(port.isOpen());

    std::uint8_t byte = 0;
    EXPECT_EQ(port.readByte(byte), ReadResult::Closed);
    EXPECT_FALSE(port.write("A", 1));
}

TEST_F(QtSerialPortTest, OpenIsExclusiveAndReopensAtOnceAfterClose)
{
    // COM<COM_INDEX + 2> names the same device as COM<COM_INDEX + 1>.
    const fs::path alias = Paths::portsFolder() / ("COM" + std::to_string(COM_INDEX + 2));
    // A run that stopped at an ASSERT below may have left the alias behind.
    fs::remove(alias);
    fs::create_symlink(pty_.slavePath(), alias);

    QtSerialPort first;
    ASSERT_EQ(first.open(COM_INDEX, lineWithTimeout(50)), PORT_OK) << first.lastErrorText();

    QtSerialPort second;
    EXPECT_NE(second.open(COM_INDEX, lineWithTimeout(50)), PORT_OK);
    EXPECT_FALSE(second.isOpen());
    // The alias is COM22 and leads to the same slave, so the refusal has to follow the device and
    // not the port name.
    EXPECT_NE(second.open(COM_INDEX + 1, lineWithTimeout(50)), PORT_OK) << "another name of the same device";
    EXPECT_FALSE(second.isOpen());

    first.close();
    // The object that was refused twice can still open the port, and once it closes, the first
    // object can be used again too.
    ASSERT_EQ(second.open(COM_INDEX, lineWithTimeout(50)), PORT_OK) << second.lastErrorText();
    pty_.send("Z");
    EXPECT_EQ(readBytes(second, 1), "Z");
    second.close();
    EXPECT_EQ(first.open(COM_INDEX, lineWithTimeout(50)), PORT_OK) << first.lastErrorText();
    fs::remove(alias);
}

TEST(QtSerialPortMissing, MissingDeviceIsNotFound)
{
    const int index = 98;
    const std::string device = systemPortName(index);
    ASSERT_FALSE(device.empty());
    // The expected error depends on the device path being absent, so a machine that has it skips
    // the test instead of failing.
    if (fs::exists(device))
        GTEST_SKIP() << device << " exists on this machine";
    QtSerialPort port;
    EXPECT_EQ(port.open(index, SerialLineSettings{}), PORT_ERROR_NOT_FOUND) << port.lastErrorText();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.open(99, SerialLineSettings{}), PORT_ERROR_NOT_FOUND);
}
