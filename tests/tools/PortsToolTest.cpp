// z31 ports: the COM names it accepts, the stable by-id name it picks for a
// device, the lines it prints, and linking run as a user runs it, against a
// data folder of the test's own with real character devices.
#include "PortLinks.h"
#include "TestFolder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace z31::ports;

namespace {

using z31::test::ToolRun;

// Arguments split at spaces (the test's paths have none).
ToolRun runPorts(const fs::path& home, const std::string& arguments)
{
    // Empty parts are dropped, so "" runs plain "z31 ports", which lists, and a doubled space adds
    // no empty argument.
    return z31::test::runZ31(home,
                             QStringList{"ports"} + QString::fromStdString(arguments).split(' ', Qt::SkipEmptyParts));
}

// Gives the path stored in the link itself, one step only, so a link to another link shows the
// middle name. With the error code a missing entry or a plain file gives an empty path instead of
// throwing, and the comparison then fails as an ordinary expectation.
fs::path linkTarget(const fs::path& link)
{
    std::error_code ec;
    return fs::read_symlink(link, ec);
}

} // namespace

TEST(PortNames, OnlyCom1ToCom99AsTheProgramSpellsThem)
{
    // 0 stands for "not a COM name", which is why COM0 itself can share it. COM04 is refused
    // although it would read as 4: one port has exactly one spelling, and so one link name.
    const struct {
        const char* name;
        int com;
    } cases[] = {
        {"COM1", 1}, {"COM9", 9}, {"COM10", 10}, {"COM99", 99}, {"COM0", 0},  {"COM100", 0}, {"COM04", 0}, {"com4", 0},
        {"Com4", 0}, {"COM", 0},  {"COM4:", 0},  {"COM-1", 0},  {" COM4", 0}, {"COM4a", 0},  {"", 0},      {"ttyS3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comNumber(c.name), c.com) << "'" << c.name << "'";
}

TEST(PortNames, StablePathIsTheFirstByIdNameOfThatDevice)
{
    // B stands before A for the same device on purpose: "first" has to mean first by name, not
    // first in the list, so ttyUSB0 gets usb-A.
    const std::vector<ByIdEntry> entries = {
        {"/dev/serial/by-id/usb-B-if00-port0", "/dev/ttyUSB0"},
        {"/dev/serial/by-id/usb-A-if00-port0", "/dev/ttyUSB0"},
        {"/dev/serial/by-id/usb-C-if00-port0", "/dev/ttyUSB1"},
        {"/dev/serial/by-id/usb-Gone-if00-port0", ""}, // resolves to nothing
    };
    const struct {
        const char* device;
        const char* stable;
    } cases[] = {
        {"/dev/ttyUSB0", "/dev/serial/by-id/usb-A-if00-port0"},
        {"/dev/ttyUSB1", "/dev/serial/by-id/usb-C-if00-port0"},
        {"/dev/ttyUSB2", ""},
        {"/dev/ttyS0", ""},
        {"", ""}, // an unresolved device never takes a dangling entry's name
    };
    // An empty path is the answer for a device without a by-id name.
    for (const auto& c : cases)
        EXPECT_EQ(stablePathFor(c.device, entries), fs::path(c.stable)) << c.device;
}

TEST(PortLines, DeviceRowShowsTheFieldsItHasAndItsComNames)
{
    // The vendor number 0x0403 must print as 0403, in four hex digits with its leading zero.
    SerialDevice full{"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001};
    SerialDevice bare{"ttyS0", "/dev/ttyS0", "", "", "", std::nullopt, std::nullopt};
    // A vendor without a product changes the wording to "USB vendor 1a86", as there is no pair to
    // print. In the bare row each absent field is left out whole, label included.
    SerialDevice vendorOnly = bare;
    vendorOnly.vendorId = 0x1a86;
    const struct {
        SerialDevice device;
        std::vector<std::string> coms;
        const char* row;
    } cases[] = {
        {full,
         {"COM4", "COM6"},
         "ttyUSB0  /dev/ttyUSB0  FT232R USB UART  manufacturer FTDI  USB 0403:6001  serial A50285BI  "
         "linked as COM4, COM6"},
        {bare, {}, "ttyS0  /dev/ttyS0  no COM link"},
        {vendorOnly, {"COM1"}, "ttyS0  /dev/ttyS0  USB vendor 1a86  linked as COM1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDeviceRow(c.device, c.coms), c.row);
}

TEST(PortLines, StrayLinkSaysWhyItLeadsToNoListedPort)
{
    // The fields are the COM number, the target as the link stores it, the device it resolves to,
    // and whether the entry is a link at all. An empty device prints as missing; a device that
    // differs from the target is shown in the brackets, and one equal to it is not repeated.
    const struct {
        PortLink link;
        const char* line;
    } cases[] = {
        {{7, "/dev/ttyUSB3", "", true}, "COM7 -> /dev/ttyUSB3 (missing)"},
        {{9, "/dev/null", "/dev/null", true}, "COM9 -> /dev/null (not a listed serial port)"},
        {{4, "/dev/serial/by-id/usb-X", "/dev/ttyUSB1", true},
         "COM4 -> /dev/serial/by-id/usb-X (/dev/ttyUSB1, not a listed serial port)"},
        {{5, "", "", false}, "COM5 is not a link (left alone)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatStrayLink(c.link), c.line);
}

class PortLinking : public ::testing::Test {
protected:
    void SetUp() override { home_ = z31::testing::freshTestFolder("z31-ports"); }
    void TearDown() override { fs::remove_all(home_); }
    fs::path home_;
};

// A device with a by-id name is linked by it, the ports folder is made on the
// way, and the link is then found leading to the device through both links.
TEST_F(PortLinking, LinksByTheStableNameAndResolvesThroughIt)
{
    // This folder stands in for the system's by-id folder, and /dev/null and /dev/zero for serial
    // adapters, so no hardware is needed. With two entries the right one has to be chosen by its
    // device.
    const fs::path byIdFolder = home_ / "by-id";
    fs::create_directories(byIdFolder);
    fs::create_symlink("/dev/null", byIdFolder / "usb-Fake_Serial_A1-if00-port0");
    fs::create_symlink("/dev/zero", byIdFolder / "usb-Other_B2-if00-port0");
    const fs::path folder = home_ / "ports";

    LinkMade made;
    std::string error;
    ASSERT_TRUE(linkComPort(folder, 9, "/dev/null", readByIdEntries(byIdFolder), made, error)) << error;
    EXPECT_TRUE(made.byId);
    // The link must store the by-id path, not /dev/null, which is where that path leads.
    EXPECT_EQ(linkTarget(folder / "COM9"), byIdFolder / "usb-Fake_Serial_A1-if00-port0");

    const std::vector<PortLink> links = readPortLinks(folder);
    ASSERT_EQ(links.size(), 1u); // and no temporary link left behind
    // Here both steps are followed: COM9 to the by-id name, and that to /dev/null.
    EXPECT_EQ(links[0].device, fs::path("/dev/null"));
    EXPECT_EQ(linksTo("/dev/null", links), std::vector<std::string>{"COM9"});
    EXPECT_TRUE(linksTo("/dev/zero", links).empty());
}

// The steps build on each other: COM9 goes to /dev/null, then to /dev/zero, must survive every
// refusal, appears in the listing and is removed last.
TEST_F(PortLinking, ToolLinksReplacesRefusesAndLists)
{
    const fs::path com9 = home_ / "ports" / "COM9";
    ToolRun run = runPorts(home_, "link COM9 /dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(linkTarget(com9), fs::path("/dev/null"));

    run = runPorts(home_, "link COM9 zero"); // the bare name, as the listing shows it
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(linkTarget(com9), fs::path("/dev/zero"));

    const fs::path plain = home_ / "plain.txt";
    std::ofstream(plain) << "not a device\n";
    // Exit code 1 is for a well-formed command whose device will not do, 2 for arguments that are
    // wrong in themselves.
    const struct {
        std::string arguments;
        int exitCode;
        const char* says;
    } refusals[] = {
        {"link COM9 " + plain.string(), 1, "not a character device"},
        {"link COM9 " + (home_ / "ttyUSB7").string(), 1, "there is no device"},
        {"link com9 /dev/null", 2, "not a port name"},
        {"link COM100 /dev/null", 2, "not a port name"},
        {"link COM9", 2, "usage:"},
    };
    for (const auto& r : refusals) {
        run = runPorts(home_, r.arguments);
        EXPECT_EQ(run.exitCode, r.exitCode) << r.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << r.arguments << "\n" << run.output;
        // A refused command must leave the earlier link as it was, so this is checked after each
        // one.
        EXPECT_EQ(linkTarget(com9), fs::path("/dev/zero")) << r.arguments;
    }

    // Something of a COM name that is not a link is never replaced.
    std::ofstream(home_ / "ports" / "COM5") << "kept\n";
    // The device is the one accepted above, so the refusal can only come from the plain file in
    // the way.
    run = runPorts(home_, "link COM5 /dev/null");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The status is taken without following links, so it judges the entry itself.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(home_ / "ports" / "COM5")));

    // Nothing creates ttyUSB3 in the test's folder, so this link dangles.
    fs::create_symlink(home_ / "ttyUSB3", home_ / "ports" / "COM7");
    run = runPorts(home_, "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Each line is searched for on its own, as the machine's own serial ports may be listed too
    // and the order is not tested.
    for (const std::string& line : {"COM7 -> " + (home_ / "ttyUSB3").string() + " (missing)\n",
                                    std::string("COM9 -> /dev/zero (not a listed serial port)\n"),
                                    std::string("COM5 is not a link (left alone)\n")})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;

    run = runPorts(home_, "unlink COM9");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Following the link would also report a dangling COM9 as gone; this asks whether the entry
    // itself is.
    EXPECT_FALSE(fs::exists(fs::symlink_status(com9)));
}
