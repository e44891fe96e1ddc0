/*
 * Checks how a serial port index becomes the text of an error message and the name the port is
 * opened by. Indexes count from zero while COM numbers count from one, so index 5 is COM6
 * throughout. The text and name tests are plain calls without shared state. The link tests run in
 * a fixture that points ZANDOR31_HOME at a fresh folder, places COM links there, and puts the
 * variable back afterwards.
 */
#include "platform/Paths.h"
#include "platform/PortErrorText.h"
#include "platform/PortNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "TestFolder.h"

namespace fs = std::filesystem;
using namespace z31;

namespace {

struct TextCase {
    int code;
    // Zero-based: 5 is printed as COM6.
    int portIndex;
    // Picks the wording of the timeout, code 121: 0 is GNSS/RTS, 1 the instrument, 2 the
    // Tiltmeter. Code 2 reads the same for devices 0 and 1.
    int device;
    const char* text;
};

// Codes 2, 5, 32 and 121 have wording of their own. The last two rows, 31 and 1167, take the
// general text that carries the number. Texts are compared character for character.
const TextCase TEXT_CASES[] = {
    {2, 5, 0, "Port COM6 does not exists"},
    {2, 98, 1, "Port COM99 does not exists"},
    {5, 0, 1, "COM1 is already open by another process, or insufficient permission is provided"},
    {32, 3, 0, "COM4 is in use by other process"},
    {121, 5, 0,
     "COM6 - A timeout occurred while waiting for a response from the GNSS/RTS (disconnected or powered "
     "off, port open but the device not streaming, incorrect settings: baud rate, parity, etc., faulty "
     "cabling)."},
    {121, 3, 1,
     "COM4 - A timeout occurred while waiting for a response from the instrument (disconnected or "
     "powered off, port open but the device not streaming, or faulty cabling)."},
    {121, 9, 2,
     "COM10 - A timeout occurred while waiting for a response from the Tiltmeter (disconnected or "
     "powered off, port open but the device not streaming, incorrect settings: baud rate, parity, etc., "
     "faulty cabling)."},
    {31, 2, 1, "Port COM3 cannot be open - Error #31. For a full list, see Windows System Error Codes."},
    {1167, 11, 0, "Port COM12 cannot be open - Error #1167. For a full list, see Windows System Error Codes."},
};

const char* const SERIAL_DEVICE_TEXT =
    "COM7 - A timeout occurred while waiting for a response from the serial device (disconnected or "
    "powered off, port open but the device not streaming, incorrect settings: baud rate, parity, etc., "
    "faulty cabling).";

} // namespace

TEST(PortErrorText, EveryCodeAndDevice)
{
    EXPECT_STREQ(PORT_ERROR_TITLE, "Serial Port");
    for (const TextCase& c : TEXT_CASES) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " index " << c.portIndex << " device " << c.device);
        EXPECT_EQ(portErrorText(c.code, c.portIndex, c.device), c.text);
    }
}

TEST(PortErrorText, SerialDeviceTextOnlyForUnknownDevices)
{
    EXPECT_EQ(serialDeviceTimeoutText(6), SERIAL_DEVICE_TEXT);
    // Device 7 is none of the known ones, so the timeout falls back to the general serial device
    // text.
    EXPECT_EQ(portErrorText(121, 6, 7), SERIAL_DEVICE_TEXT);
    for (int device = 0; device <= 2; ++device)
        EXPECT_NE(portErrorText(121, 6, device), SERIAL_DEVICE_TEXT) << device;
}

TEST(PortErrorText, ExtremeIndexesStayNumbers)
{
    // The printed number is index + 1, which does not fit an int here, so the sum has to be made
    // in a wider type.
    EXPECT_EQ(portErrorText(2, 2147483647, 0), "Port COM2147483648 does not exists");
    EXPECT_EQ(portErrorText(2, -1, 0), "Port COM0 does not exists");
}

// Both port openings report through this; a caller without a message sink
// (a quiet retry, a tool) must not meet an empty std::function call.
TEST(PortErrorText, ReportShowsTheTextUnderTheTitleOnlyWithAReporter)
{
    std::vector<std::string> shown;
    // Title and text are joined with a bar so that one comparison checks both and their order.
    ReportPortError([&](const std::string& title, const std::string& text) { shown.push_back(title + "|" + text); }, 2,
                    11, PORT_DEVICE_GNSS);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Serial Port|Port COM12 does not exists");
    // Calling an empty std::function throws std::bad_function_call, so the reporter must be tested
    // before use.
    EXPECT_NO_THROW(ReportPortError(ShowMessage{}, 2, 11, PORT_DEVICE_GNSS));
}

TEST(PortNames, ShortFormBelowTenDevicePathFromTen)
{
    EXPECT_EQ(portName(0), "COM1:");
    EXPECT_EQ(portName(8), "COM9:");
    // Unescaped this is \\.\COM10. Windows needs the device path form for ports above COM9, so the
    // form changes at index 9.
    EXPECT_EQ(portName(9), "\\\\.\\COM10");
    EXPECT_EQ(portName(98), "\\\\.\\COM99");
}

TEST(PortNames, IndexOutsideTheListNamesNoPort)
{
    // Valid indexes are 0 to 98. The smallest int is written as a difference because 2147483648 is
    // no int literal.
    for (int index : {-1, 99, 1000, -2147483647 - 1, 2147483647}) {
        EXPECT_TRUE(portName(index).empty()) << index;
        EXPECT_TRUE(systemPortName(index).empty()) << index;
    }
}

#ifdef _WIN32
// Windows opens the COM name itself; the serial library adds the "\\.\" prefix.
TEST(PortNames, WindowsOpensTheComName)
{
    EXPECT_EQ(systemPortName(0), "COM1");
    EXPECT_EQ(systemPortName(9), "COM10");
    EXPECT_EQ(systemPortName(98), "COM99");
}
#endif

// The ports folder of links stands in for COM names where devices are files.
class PortsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("ZANDOR31_HOME");
        hadHome_ = old != nullptr;
        // Copied into a string before the variable is changed, since a later change may invalidate
        // the pointer getenv returned.
        if (old)
            oldHome_ = old;
        home_ = z31::testing::freshTestFolder("z31-portnames");
        z31::testing::setEnv("ZANDOR31_HOME", home_.string());
        // Must follow setEnv: the folder is derived from ZANDOR31_HOME, and asking for it also
        // creates it, so the tests can put links there at once.
        ports_ = Paths::portsFolder();
    }
    void TearDown() override
    {
        // A variable that was set but empty is put back as empty, and one that was not set is
        // removed; oldHome_ alone could not tell the two apart.
        if (hadHome_)
            z31::testing::setEnv("ZANDOR31_HOME", oldHome_);
        else
            z31::testing::unsetEnv("ZANDOR31_HOME");
        fs::remove_all(home_);
    }

    fs::path home_;
    fs::path ports_;
    bool hadHome_ = false;
    std::string oldHome_;
};

TEST_F(PortsFolder, LinkResolvesToItsDeviceElseTtyS)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX-only: COM names are links to /dev devices only where ports are device files";
#endif
    const fs::path device = home_ / "ttyFAKE0";
    {
        std::ofstream(device.string()) << "";
    }
    fs::create_symlink(device, ports_ / "COM4");
    // The relative target is looked up in the link's own folder, so the path runs COM12, COM4,
    // ttyFAKE0.
    fs::create_symlink("COM4", ports_ / "COM12"); // a link to a link ends at the device too

    // The expected path is made canonical too, because the temporary folder may itself be reached
    // through a link.
    EXPECT_EQ(systemPortName(3), fs::canonical(device).string());
    EXPECT_EQ(systemPortName(11), fs::canonical(device).string());
    // No COM5 link exists, so the name falls back to ttyS with the zero-based index: index 4 gives
    // ttyS4, not ttyS5.
    EXPECT_EQ(systemPortName(4), "/dev/ttyS4");
    EXPECT_EQ(systemPortName(0), "/dev/ttyS0");
}

TEST_F(PortsFolder, DanglingLinkNamesTheMissingDeviceNotTtyS)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX-only: COM names are links to /dev devices only where ports are device files";
#endif
    // The target does not exist, so resolving the link fully cannot work. The name must still come
    // from the link, as falling back to /dev/ttyS5 would address a different port.
    fs::create_symlink("/dev/z31-unplugged-adapter", ports_ / "COM6");
    EXPECT_EQ(systemPortName(5), "/dev/z31-unplugged-adapter");
}
