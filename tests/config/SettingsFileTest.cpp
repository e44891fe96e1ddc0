/*
 * Drives the settings file through save, load, read and remove, and compares the bytes on disk and
 * the fields in memory with a golden default file. The file is a version line followed by 82
 * values, one to a line, each ended by CR LF, so a value's line number is also its index after
 * splitCrLf. Tests write a whole, altered or damaged file with writeBytes, run startUp, and look
 * at the resulting record and file. read fills the record or returns false without writing, while
 * load and startUp write the record out when the file is unusable.
 */
#include "config/SettingsFile.h"
#include "config/SettingsLayout.h"
#include "config/SurveyConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace z31;

namespace {

// Binary mode keeps CR LF as it is on Windows too, which the byte comparisons need. A file that
// cannot be opened gives an empty string.
std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void setEnv(const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

// The golden default file was written for a home folder of /home/surveyor.
std::string goldenDefaults()
{
    std::string text = readBytes(fs::path(Z31_TEST_DATA) / "settings" / "defaults.INI");
#ifdef _WIN32
    for (std::size_t at; (at = text.find("/home/surveyor/")) != std::string::npos;)
        text.replace(at, 15, "C:\\");
#endif
    return text;
}

// Text after the last CR LF is dropped: "a\r\nb" gives one line. The checks for 83 lines therefore
// also require the last value to be terminated.
std::vector<std::string> splitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    return lines;
}

std::string joinCrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// Gives each test its own empty folder and a settings path in it that does not exist yet, so a
// test begins in the state of a first start.
class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before a test builds a SurveyConfig, so that the default folders match the golden
        // file.
        setEnv("HOME", "/home/surveyor");
        static std::atomic<int> counter{0};
#ifdef _WIN32
        const int pid = _getpid();
#else
        const int pid = static_cast<int>(::getpid());
#endif
        // The process number keeps parallel test runs apart, and the counter separates the tests
        // within one run. The folder is cleared first because a process number can come round
        // again.
        dir = fs::temp_directory_path() / ("z31-settings-" + std::to_string(pid) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "Zandor31MK2_230.INI";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Loads as the program does at start-up, into a fresh record.
    SurveyConfig startUp()
    {
        SurveyConfig cfg;
        SettingsFile file(path);
        loadAtStartup(cfg, file);
        return cfg;
    }

    // The default file with some lines replaced (line numbers as in the file).
    std::string defaultsWith(std::initializer_list<std::pair<int, std::string>> changes)
    {
        // The version line is element 0, so value line n is element n. at() throws for a line
        // outside the file instead of writing past the end.
        std::vector<std::string> lines = splitCrLf(goldenDefaults());
        for (const auto& [line, text] : changes)
            lines.at(static_cast<std::size_t>(line)) = text;
        return joinCrLf(lines);
    }

    fs::path dir;
    fs::path path;
};

TEST_F(SettingsFileTest, FirstStartWritesTheDefaultFileByteForByte)
{
    const SurveyConfig cfg = startUp();
    const std::string written = readBytes(path);
    EXPECT_EQ(written, goldenDefaults());
    EXPECT_EQ(settingsFileText(SurveyConfig{}), goldenDefaults());
    const std::vector<std::string> lines = splitCrLf(written);
    ASSERT_EQ(lines.size(), 83u);
    EXPECT_EQ(lines[44], "-0.300000"); // gpsOffsetX with six decimals
    EXPECT_EQ(lines[53], "0.200000");
    // The default period of 0.2 s gives trunc(0.2 * 10.5 + 0.5) = trunc(2.6) = 2.
    EXPECT_EQ(cfg.framesPerReading, 2);
    EXPECT_EQ(cfg.colourMapView, 1);

    // A second start reads the file back to the same record.
    EXPECT_EQ(settingsFileText(startUp()), goldenDefaults());
    EXPECT_EQ(readBytes(path), goldenDefaults());
}

// Every line holds its own line number, so each field shows where it was read.
TEST_F(SettingsFileTest, EachLineLandsInItsField)
{
    std::vector<std::string> lines{"Ver2.30"};
    for (int i = 1; i <= 82; ++i)
        lines.push_back((i == 1 || i == 2 || i == 54) ? "L" + std::to_string(i) : std::to_string(i));
    writeBytes(path, joinCrLf(lines));

    SurveyConfig c;
    ASSERT_TRUE(SettingsFile(path).read(c));
    EXPECT_EQ(c.dataFolder, "L1");
    EXPECT_EQ(c.backgroundFolder, "L2");
    EXPECT_EQ(c.instrumentEnabled, 3);
    EXPECT_EQ(c.sensorSizeSpare, 4);
    EXPECT_EQ(c.mapUnits, 5);
    EXPECT_EQ(c.speedUnits, 6);
    EXPECT_EQ(c.instrumentPort, 7);
    EXPECT_EQ(c.audioTicks, 8);
    EXPECT_EQ(c.disconnectAlarm, 9);
    EXPECT_EQ(c.gpsAudioWarning, 10);
    EXPECT_EQ(c.pauseKey, 11);
    EXPECT_EQ(c.colourMapView, 12);
    EXPECT_EQ(c.em31Type, 13);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c.profileThickness[i], 14 + i);
        EXPECT_EQ(c.profileColour[i], static_cast<Colour>(22 + i));
    }
    EXPECT_EQ(c.gridLinesFor, 30);
    EXPECT_EQ(c.conductivityMin, 31.0);
    EXPECT_EQ(c.conductivityMax, 32.0);
    EXPECT_EQ(c.inphaseMin, 33.0);
    EXPECT_EQ(c.inphaseMax, 34.0);
    EXPECT_EQ(c.gpsInput, 35);
    EXPECT_EQ(c.nmeaData, 36);
    EXPECT_EQ(c.gpsPort, 37);
    EXPECT_EQ(c.gpsBaudIndex, 38);
    EXPECT_EQ(c.gpsDataBitsIndex, 39);
    EXPECT_EQ(c.gpsParityIndex, 40);
    EXPECT_EQ(c.gpsStopBitsIndex, 41);
    EXPECT_EQ(c.speedBarMax, 42.0);
    EXPECT_EQ(c.geometryUnits, 43);
    EXPECT_EQ(c.gpsOffsetX, 44.0);
    EXPECT_EQ(c.gpsOffsetY, 45.0);
    EXPECT_EQ(c.surveyMode, 46);
    EXPECT_EQ(c.component, 47);
    EXPECT_EQ(c.dipoleMode, 48);
    EXPECT_EQ(c.mapSwathIndex, 49);
    EXPECT_EQ(c.stationIncrementAuto, 50.0);
    EXPECT_EQ(c.stationIncrementWheel, 51.0);
    EXPECT_EQ(c.stationIncrementManual, 52.0);
    EXPECT_EQ(c.readingPeriod, 53.0);
    EXPECT_EQ(c.surveyLine, "L54");
    EXPECT_EQ(c.lineIncrement, 55.0);
    EXPECT_EQ(c.lineSequence, 56);
    EXPECT_EQ(c.lineDirection, 57);
    EXPECT_EQ(c.startStation, 58.0);
    EXPECT_EQ(c.cursorSize, 59);
    EXPECT_EQ(c.positionSize, 60);
    EXPECT_EQ(c.cursorColour, 61u);
    EXPECT_EQ(c.positionColour, 62u);
    EXPECT_EQ(c.gridInterval, 63.0);
    EXPECT_EQ(c.mapSize, 64);
    EXPECT_EQ(c.mapGridType, 65);
    EXPECT_EQ(c.linesAngle, 66.0);
    EXPECT_EQ(c.cursorBandIndex, 67);
    EXPECT_EQ(c.coordinateDisplay, 68);
    EXPECT_EQ(c.gpsMaskEnabled, 69);
    EXPECT_EQ(c.gpsMinQuality, 70);
    EXPECT_EQ(c.gpsMinSatellites, 71);
    EXPECT_EQ(c.gpsMaxDilution, 72.0);
    EXPECT_EQ(c.spareReal, 73.0);
    EXPECT_EQ(c.backgroundFileType, 74);
    EXPECT_EQ(c.backgroundDisplay, 75);
    EXPECT_EQ(c.backgroundCoordinates, 76);
    EXPECT_EQ(c.backgroundEastingColumn, 77);
    EXPECT_EQ(c.backgroundNorthingColumn, 78);
    EXPECT_EQ(c.backgroundLabelsColumn, 79);
    EXPECT_EQ(c.backgroundDelimiter, 80);
    EXPECT_EQ(c.pseudoGgaSlam, 81);
    EXPECT_EQ(c.rtsUnits, 82);

    // Derived while reading; out-of-list indexes stay stored but use safe values.
    EXPECT_EQ(c.runSurveyMode, 46);
    EXPECT_EQ(c.framesPerReading, 557); // trunc(53 * 10.5 + 0.5)
    EXPECT_EQ(c.readingIntervalMs, 53000);
    EXPECT_EQ(c.cursorOuterPixels, 19);
    EXPECT_EQ(c.cursorBandPercent, 40);
    EXPECT_DOUBLE_EQ(c.swathLeft, 0.5 + 44.0); // index 49 falls back to width 1.0
    // 50 / (32 - 31): the step is 50 divided by the range from minimum to maximum.
    EXPECT_DOUBLE_EQ(c.conductivityStep, 50.0);
}

// Changes fields of different kinds, saves them and reads them back through startUp. Comparing the
// two settingsFileText results covers all written fields at once; the single checks then pin
// values derived from them, such as steps and swath edges.
TEST_F(SettingsFileTest, NonDefaultValuesSurviveSaveAndRestart)
{
    SurveyConfig cfg;
    cfg.dataFolder = "/data/site 7/";
    cfg.backgroundFolder = "D:\\bg\\";
    cfg.instrumentEnabled = 1;
    cfg.colourMapView = 2;
    cfg.conductivityMin = 0.0;
    cfg.conductivityMax = 100.0;
    cfg.inphaseMin = -5.5;
    cfg.inphaseMax = 4.5;
    cfg.readingPeriod = 1.0;
    cfg.surveyLine = "L12";
    cfg.gpsOffsetX = 0.125;
    cfg.mapSwathIndex = 7;
    cfg.cursorSize = 4;
    cfg.cursorBandIndex = 3;
    cfg.cursorColour = rgb(12, 34, 56);
    cfg.profileColour[7] = 0xFFFFFFFFu; // top bit set: written as the 32-bit long -1
    cfg.profileThickness[6] = 4;
    cfg.mapSize = 250;
    cfg.linesAngle = 33.75;
    cfg.surveyMode = 2;
    cfg.startStation = 10.0;
    cfg.stationIncrementAuto = 0.5;
    cfg.rtsUnits = 1;
    ASSERT_TRUE(SettingsFile(path).save(cfg));
    EXPECT_EQ(splitCrLf(readBytes(path))[29], "-1");

    const SurveyConfig back = startUp();
    EXPECT_EQ(settingsFileText(back), settingsFileText(cfg));
    EXPECT_EQ(back.conductivityMin, 0.0);
    EXPECT_EQ(back.conductivityMax, 100.0);
    // 50 / (100 - 0) = 0.5, and for inphase 50 / (4.5 + 5.5) = 5.
    EXPECT_DOUBLE_EQ(back.conductivityStep, 0.5);
    EXPECT_DOUBLE_EQ(back.inphaseStep, 5.0);
    EXPECT_EQ(back.colourMapView, 2);
    EXPECT_EQ(back.framesPerReading, 11);
    EXPECT_EQ(back.cursorOuterPixels, 15);
    EXPECT_EQ(back.cursorInnerPixels, 7);
    EXPECT_EQ(back.cursorBandPercent, 25);
    // Index 7 gives a swath 10 wide. The antenna offset of 0.125 is added to the left half and
    // taken from the right one: 5 + 0.125 and 5 - 0.125.
    EXPECT_DOUBLE_EQ(back.swathLeft, 5.125);
    EXPECT_DOUBLE_EQ(back.swathRight, 4.875);
    EXPECT_EQ(back.profileColour[7], 0xFFFFFFFFu);
    EXPECT_EQ(back.cursorColour, rgb(12, 34, 56));
    // The working values start from the stored ones: the run mode from surveyMode, the current
    // station from startStation, and the increment here equals the automatic one.
    EXPECT_EQ(back.runSurveyMode, 2);
    EXPECT_EQ(back.currentStation, 10.0);
    EXPECT_EQ(back.stationIncrement, 0.5);
}

TEST_F(SettingsFileTest, OtherVersionLinesAreReplacedByTheRecordInMemory)
{
    // These values differ from the defaults, so a line taken from a rejected file would show:
    // maximum 100 instead of 500, or 11 frames instead of 2.
    const std::string nonDefault = defaultsWith({{31, "10.000000"}, {32, "100.000000"}, {53, "1.000000"}});
    std::string bareLf = nonDefault;
    for (std::size_t at; (at = bareLf.find("\r\n")) != std::string::npos;)
        bareLf.replace(at, 2, "\n");
    // Gives "Ver2.30x" and nothing more. Without a line end no character is stripped, so the x
    // remains and the version does not match.
    std::string noLineEnd = nonDefault.substr(0, nonDefault.find("\r\n")) + "x";

    const std::pair<const char*, std::string> files[] = {
        {"older version", "Ver2.29" + nonDefault.substr(7)},
        {"bare line feeds", bareLf}, // "Ver2.30\n" reads as "Ver2.3"
        {"version with trailing blank", "Ver2.30 " + nonDefault.substr(7)},
        {"empty file", ""},
        {"version line only, no line end", noLineEnd},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeBytes(path, bytes);
        SurveyConfig untouched;
        EXPECT_FALSE(SettingsFile(path).read(untouched));
        EXPECT_EQ(readBytes(path), bytes); // read() never writes
        EXPECT_EQ(settingsFileText(untouched), goldenDefaults());

        const SurveyConfig cfg = startUp();
        EXPECT_EQ(cfg.conductivityMax, 500.0);
        EXPECT_EQ(cfg.framesPerReading, 2);
        EXPECT_EQ(readBytes(path), goldenDefaults());
    }

    // Outside start-up the replacement holds whatever the record holds.
    writeBytes(path, "Ver2.29\r\n");
    SurveyConfig cfg;
    cfg.surveyLine = "kept";
    SettingsFile(path).load(cfg);
    EXPECT_EQ(cfg.surveyLine, "kept");
    EXPECT_EQ(splitCrLf(readBytes(path))[54], "kept");
}

TEST_F(SettingsFileTest, ShortFileKeepsDefaultsForMissingLines)
{
    std::vector<std::string> lines =
        splitCrLf(defaultsWith({{3, "0"}, {12, "2"}, {31, "-10.000000"}, {40, "2"}, {41, "1"}, {53, "1.000000"}}));
    const std::vector<std::string> first41(lines.begin(), lines.begin() + 41); // version + 40
    writeBytes(path, joinCrLf(first41));

    const SurveyConfig cfg = startUp();
    EXPECT_EQ(cfg.instrumentEnabled, 0);
    EXPECT_EQ(cfg.colourMapView, 0);
    EXPECT_EQ(cfg.conductivityMin, -10.0);
    EXPECT_EQ(cfg.gpsParityIndex, 2);
    EXPECT_EQ(cfg.gpsStopBitsIndex, 0); // line 41 missing
    EXPECT_EQ(cfg.readingPeriod, 0.2);
    EXPECT_EQ(cfg.framesPerReading, 2);
    EXPECT_EQ(cfg.surveyLine, "1");
    EXPECT_EQ(cfg.rtsUnits, 0);
    // Minimum -10 comes from the file and maximum 500 from the defaults: 50 / (500 + 10). Derived
    // values are thus worked out even when the file ends early.
    EXPECT_DOUBLE_EQ(cfg.conductivityStep, 50.0 / 510.0);
    EXPECT_EQ(readBytes(path), joinCrLf(first41)); // a usable file is not rewritten

    // Cut in the middle of a line, without its line end: the partial text counts.
    std::string cut = joinCrLf(std::vector<std::string>(lines.begin(), lines.begin() + 32)) + "25";
    writeBytes(path, cut);
    const SurveyConfig partial = startUp();
    EXPECT_EQ(partial.conductivityMax, 25.0);
    EXPECT_EQ(partial.inphaseMin, -25.0);
    EXPECT_DOUBLE_EQ(partial.conductivityStep, 50.0 / 35.0); // min -10 from line 31
}

// Puts many kinds of damage into one file, which also shows that a bad line neither stops the
// reading nor disturbs the lines after it.
TEST_F(SettingsFileTest, DamagedValuesParseLikeTheCLibrary)
{
    const std::string huge(100000, 'a');
    writeBytes(path, defaultsWith({
                         {1, huge},                   // kept up to the line cap
                         {3, "abc"},                  // not a number: 0
                         {5, ""},                     // empty: 0
                         {6, "  7 km"},               // leading blanks, trailing text
                         {7, "99999999999999999999"}, // saturates at the 32-bit range
                         {8, "-99999999999999999999"},
                         {11, "0x10"},       // decimal only: 0
                         {12, "2"},          // instrument off: forced to 0
                         {22, "4294967295"}, // beyond a 32-bit long
                         {23, "-1"},
                         {31, "3.5xyz"},
                         {32, "3.5"}, // zero-width scale
                         {33, "1e999"},
                         {34, "nan"},
                         {53, "garbage"},                // period 0
                         {54, std::string("AB\0CD", 5)}, // an embedded NUL is kept as a byte
                         {59, "-4"},
                         {64, "-40"},
                     }));
    const SurveyConfig cfg = startUp();
    EXPECT_EQ(cfg.dataFolder, std::string(4096, 'a'));
#ifdef _WIN32
    EXPECT_EQ(cfg.backgroundFolder, "C:\\"); // the long line did not shift the rest
#else
    EXPECT_EQ(cfg.backgroundFolder, "/home/surveyor/"); // the long line did not shift the rest
#endif
    EXPECT_EQ(cfg.instrumentEnabled, 0);
    EXPECT_EQ(cfg.colourMapView, 0);
    EXPECT_EQ(cfg.mapUnits, 0);
    EXPECT_EQ(cfg.speedUnits, 7);
    EXPECT_EQ(cfg.instrumentPort, INT32_MAX);
    EXPECT_EQ(cfg.audioTicks, INT32_MIN);
    EXPECT_EQ(cfg.pauseKey, 0);
    // 4294967295 saturates to 2147483647, while -1 keeps its bits and becomes all ones. A colour
    // with the top bit set therefore survives only in its negative form.
    EXPECT_EQ(cfg.profileColour[0], 0x7FFFFFFFu);
    EXPECT_EQ(cfg.profileColour[1], 0xFFFFFFFFu);
    EXPECT_EQ(cfg.conductivityMin, 3.5);
    // Minimum and maximum are both 3.5; a zero range gives step 0 in place of a division by zero.
    EXPECT_EQ(cfg.conductivityStep, 0.0);
    EXPECT_TRUE(std::isinf(cfg.inphaseMin));
    EXPECT_TRUE(std::isnan(cfg.inphaseMax));
    // Infinity and NaN leave no finite range, so the step is 0 here too.
    EXPECT_EQ(cfg.inphaseStep, 0.0);
    EXPECT_EQ(cfg.readingPeriod, 0.0);
    // trunc(0 * 10.5 + 0.5) is 0, but a reading takes at least one frame.
    EXPECT_EQ(cfg.framesPerReading, 1);
    EXPECT_EQ(cfg.readingIntervalMs, 0);
    // The length is given because a plain literal would end at the NUL.
    EXPECT_EQ(cfg.surveyLine, std::string("AB\0CD", 5));
    EXPECT_EQ(cfg.cursorSize, -4);
    EXPECT_EQ(cfg.cursorOuterPixels, 7);
    EXPECT_EQ(cfg.mapSize, -40);
    EXPECT_EQ(cfg.rtsUnits, 0);

    // Written back, every line is still one line and the folder is cut to 260.
    ASSERT_TRUE(SettingsFile(path).save(cfg));
    const std::vector<std::string> lines = splitCrLf(readBytes(path));
    ASSERT_EQ(lines.size(), 83u);
    EXPECT_EQ(lines[1], std::string(260, 'a'));
    EXPECT_EQ(lines[22], "2147483647");
    EXPECT_EQ(lines[23], "-1");
    EXPECT_EQ(lines[54], "AB"); // a text ends at its NUL, as "%s" does
}

// The survey line holds 15 characters and is cut both ways: 20 letters are written as A to O, and
// 18 digits put into the file are read as the first 15. A folder ends at its line feed, as the
// rest would otherwise become a line of its own and shift the later values.
TEST_F(SettingsFileTest, TextsAreCutWhenWrittenAndSurveyLineWhenRead)
{
    SurveyConfig cfg;
    cfg.surveyLine = "ABCDEFGHIJKLMNOPQRST";
    cfg.backgroundFolder = "/bad\nname/";
    ASSERT_TRUE(SettingsFile(path).save(cfg));
    std::vector<std::string> lines = splitCrLf(readBytes(path));
    ASSERT_EQ(lines.size(), 83u);
    EXPECT_EQ(lines[54], "ABCDEFGHIJKLMNO");
    EXPECT_EQ(lines[2], "/bad");

    lines[54] = "123456789012345678";
    writeBytes(path, joinCrLf(lines));
    EXPECT_EQ(startUp().surveyLine, "123456789012345");
}

TEST_F(SettingsFileTest, InstrumentOffForcesPositionsOnlyMap)
{
    // Both files ask for view 2; only the one with the instrument on keeps it.
    const std::pair<std::string, int> cases[] = {{"0", 0}, {"1", 2}};
    for (const auto& [enabled, view] : cases) {
        writeBytes(path, defaultsWith({{3, enabled}, {12, "2"}}));
        EXPECT_EQ(startUp().colourMapView, view) << "instrumentEnabled " << enabled;
    }
    // With no file at all the start-up rule still applies to the record.
    fs::remove(path);
    SurveyConfig cfg;
    cfg.instrumentEnabled = 0;
    SettingsFile file(dir / "missing" / "x.INI");
    file.load(cfg);
    EXPECT_EQ(cfg.colourMapView, 1); // load alone writes, it does not change the record
}

TEST_F(SettingsFileTest, RemoveDeletesOnlyTheFile)
{
    SettingsFile file(path);
    file.remove(); // nothing there: no effect
    EXPECT_FALSE(fs::exists(path));

    startUp();
    ASSERT_TRUE(fs::exists(path));
    file.remove();
    EXPECT_FALSE(fs::exists(path));

    // Reset followed by a new start gives the default file.
    writeBytes(path, defaultsWith({{32, "100.000000"}}));
    file.remove();
    EXPECT_EQ(startUp().conductivityMax, 500.0);
    EXPECT_EQ(readBytes(path), goldenDefaults());

    // fs::remove would delete an empty folder, so remove() has to look at what the path is before
    // it acts.
    fs::remove(path);
    fs::create_directory(path); // something that is not a file
    file.remove();
    EXPECT_TRUE(fs::is_directory(path));
}

// With the parent folder absent, save and read report false, load leaves the record as it was, and
// none of them creates the folder.
TEST_F(SettingsFileTest, NothingIsStoredWhenTheFileCannotBeCreated)
{
    SettingsFile file(dir / "no such folder" / "Zandor31MK2_230.INI");
    SurveyConfig cfg;
    cfg.surveyLine = "9";
    file.load(cfg);
    EXPECT_EQ(cfg.surveyLine, "9");
    EXPECT_FALSE(file.save(cfg));
    EXPECT_FALSE(file.read(cfg));
    EXPECT_FALSE(fs::exists(dir / "no such folder"));

    // A folder in the file's place is neither read nor replaced.
    fs::create_directory(path);
    SurveyConfig other;
    SettingsFile(path).load(other);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(settingsFileText(other), goldenDefaults());
}

TEST_F(SettingsFileTest, ReadNeverCreatesAFile)
{
    SurveyConfig cfg;
    EXPECT_FALSE(SettingsFile(path).read(cfg));
    EXPECT_FALSE(fs::exists(path));

    writeBytes(path, defaultsWith({{36, "4"}}));
    ASSERT_TRUE(SettingsFile(path).read(cfg));
    EXPECT_EQ(cfg.nmeaData, 4);
}

} // namespace
