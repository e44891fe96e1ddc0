/*
 * Checks that the quality settings survive a save and load as text, and that bad input costs only
 * the lines it stands on. A refused line leaves its setting at the default, the other lines still
 * apply, and one message names the refused lines by number. Parsing is tested on strings in
 * memory, while the missing, saved and damaged files go through a fresh test folder.
 */
#include "config/QualitySettings.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

using namespace z31;

namespace {

// Binary mode keeps the line ends exactly as given on every platform. The stream closes when the
// function returns, so the file can be loaded straight after.
void writeBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(QualitySettings, MissingFileGivesDefaultsSilently)
{
    const auto dir = z31::testing::freshTestFolder("z31-quality");
    const QualitySettingsRead read = loadQualitySettings(dir / "Zandor31Quality.txt");
    EXPECT_FALSE(read.found);
    EXPECT_TRUE(read.message.empty());
    EXPECT_DOUBLE_EQ(read.settings.readingSpacing, 0.5);
    EXPECT_DOUBLE_EQ(read.settings.batteryLow, 10.0);
    // With the default settings an argument of 1.0 gives 0.5; the round trip below shows a set
    // holeWidth of 1.5 coming back unchanged for the same argument.
    EXPECT_DOUBLE_EQ(holeWidthFor(read.settings, 1.0), 0.5);
}

// The nine values all differ, so two settings swapped between writing and reading would show up.
TEST(QualitySettings, RoundTripThroughTheFile)
{
    const auto dir = z31::testing::freshTestFolder("z31-quality");
    const auto path = dir / "Zandor31Quality.txt";
    QualitySettings s;
    s.readingSpacing = 0.25;
    s.holeWidth = 1.5;
    s.fastWindow = 4.0;
    s.gpsPoorTime = 7.5;
    s.batteryLow = 10.8;
    s.holdOffFast = 10.0;
    s.holdOffHole = 20.0;
    s.holdOffGps = 45.0;
    s.holdOffBattery = 300.0;
    // Without a saved file the load would give defaults, and every comparison below would fail for
    // the wrong reason.
    ASSERT_TRUE(saveQualitySettings(s, path));
    const QualitySettingsRead read = loadQualitySettings(path);
    EXPECT_TRUE(read.found);
    EXPECT_TRUE(read.message.empty()) << read.message;
    EXPECT_DOUBLE_EQ(read.settings.readingSpacing, 0.25);
    EXPECT_DOUBLE_EQ(read.settings.holeWidth, 1.5);
    EXPECT_DOUBLE_EQ(holeWidthFor(read.settings, 1.0), 1.5);
    EXPECT_DOUBLE_EQ(read.settings.fastWindow, 4.0);
    EXPECT_DOUBLE_EQ(read.settings.gpsPoorTime, 7.5);
    EXPECT_DOUBLE_EQ(read.settings.batteryLow, 10.8);
    EXPECT_DOUBLE_EQ(read.settings.holdOffFast, 10.0);
    EXPECT_DOUBLE_EQ(read.settings.holdOffHole, 20.0);
    EXPECT_DOUBLE_EQ(read.settings.holdOffGps, 45.0);
    EXPECT_DOUBLE_EQ(read.settings.holdOffBattery, 300.0);
}

TEST(QualitySettings, DamagedLinesKeepTheirDefaultsAndAreNamed)
{
    struct Case {
        const char* name;
        // A view with its own length, because the binary case starts with a NUL byte: built from a
        // plain literal it would end there and be empty, instead of holding five bytes.
        std::string_view text;
        double spacing; // readingSpacing after reading
        double battery; // batteryLow after reading
        const char* message;
    };
    // A 0.5 or 10.0 in the expected columns is the default, left by a line that was refused or
    // absent. In the out of range case both batteryLow lines fail, the second because 1e400
    // exceeds a double, so 10.0 stays and all three lines are listed.
    const Case cases[] = {
        {"good", "readingSpacing = 0.7\nbatteryLow=11\n", 0.7, 11.0, ""},
        {"comments, blanks and CR LF", "# c\r\n\r\n  readingSpacing =0.7 \r\n", 0.7, 10.0, ""},
        {"no equals sign", "readingSpacing 0.7\nbatteryLow = 11\n", 0.5, 11.0,
         "Quality settings file damaged, defaults used: q.txt line 1"},
        {"unknown key", "batteryLow = 11\nspeed = 3\n", 0.5, 11.0,
         "Quality settings file damaged, defaults used: q.txt line 2"},
        {"not a number", "readingSpacing = fast\n", 0.5, 10.0,
         "Quality settings file damaged, defaults used: q.txt line 1"},
        {"trailing text", "readingSpacing = 0.7 m\n", 0.5, 10.0,
         "Quality settings file damaged, defaults used: q.txt line 1"},
        {"out of range and not finite", "readingSpacing = -1\nbatteryLow = nan\nbatteryLow = 1e400\n", 0.5, 10.0,
         "Quality settings file damaged, defaults used: q.txt lines 1, 2, 3"},
        {"binary junk", std::string_view("\0\xff=\x01\n", 5), 0.5, 10.0,
         "Quality settings file damaged, defaults used: q.txt line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name serves the message only; no q.txt is created.
        const QualitySettingsRead read = parseQualitySettings(c.text, "q.txt");
        EXPECT_DOUBLE_EQ(read.settings.readingSpacing, c.spacing);
        EXPECT_DOUBLE_EQ(read.settings.batteryLow, c.battery);
        EXPECT_EQ(read.message, c.message);
    }
}

TEST(QualitySettings, DamagedFileOnDiskGivesAMessageWithItsPath)
{
    const auto dir = z31::testing::freshTestFolder("z31-quality");
    const auto path = dir / "Zandor31Quality.txt";
    writeBytes(path, "holdOffGps = 0\nholdOffHole = 12\n");
    const QualitySettingsRead read = loadQualitySettings(path);
    EXPECT_DOUBLE_EQ(read.settings.holdOffGps, 30.0); // below the one-second floor
    EXPECT_DOUBLE_EQ(read.settings.holdOffHole, 12.0);
    // Searched in two parts, since the folder between them depends on the machine.
    EXPECT_NE(read.message.find("Quality settings file damaged, defaults used: "), std::string::npos);
    EXPECT_NE(read.message.find("Zandor31Quality.txt line 1"), std::string::npos);
}
