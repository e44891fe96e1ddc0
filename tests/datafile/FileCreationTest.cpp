// Proposed names and Create Data File: new file, existing file of ours,
// foreign file, cancel and failures.
#include "DataFileFixture.h"
#include "FileChoiceSupport.h"

#include "config/SettingsFile.h"
#include "datafile/DataFileCreation.h"
#include "datafile/FileNaming.h"

#include <gmock/gmock.h>

#ifdef __linux__
#include <csignal>
#include <sys/resource.h>
#endif

using namespace z31;
using ::testing::HasSubstr;
using z31::test::Message;
using z31::test::MessageLog;
using z31::test::readBytes;
using z31::test::rec;
using z31::test::ScriptedPicker;
using z31::test::writeBytes;

namespace {

// The folder the settings keep ends in the system's own separator.
const std::string SEPARATOR(1, static_cast<char>(std::filesystem::path::preferred_separator));

// Follows the making of a data file from the proposed name to the first records. createDataFile
// offers the picker a free name in the configured folder, then acts on the path it gets back: a
// new file receives its header records and its folder is saved in the settings, an existing data
// file is opened untouched, and a foreign one is refused with a message. Config, settings, file
// and message log are shared by the fixture, so each test can check that a cancelled or failed
// attempt leaves them as they were.
class FileCreation : public z31::test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // The folder is only named here, not made. proposeFileName creates it, so tests that touch
        // files before the first proposal make it themselves.
        dataFolder = dir / "surveys";
        config.dataFolder = dataFolder.string() + "/";
        config.gpsOffsetX = -0.3;
        settings = SettingsFile(dir / "settings.INI");
    }

    // The proposal looks at names, not contents, so one byte is enough.
    void touch(const std::string& name) { writeBytes(dataFolder / name, "x"); }

    // The default start position is what the last two G records show: 448251.500 with 31, then
    // 5411932.250.
    int create(ScriptedPicker& picker, RunStartPosition start = {448251.5, 5411932.25, 31})
    {
        return createDataFile(config, settings, file, picker, messages.sink(), today, start);
    }

    std::filesystem::path dataFolder;
    SurveyConfig config;
    SettingsFile settings{std::filesystem::path()}; // placed in SetUp, inside the test folder
    // The same moment as the fixture's now, so date and time records read alike whichever of the
    // two they are made from.
    LocalTime today{2024, 5, 17, 9, 5, 7, 42};
    MessageLog messages;
};

TEST_F(FileCreation, ProposalIsTheFirstFreeNumberOfTheDay)
{
    EXPECT_EQ(proposeFileName(config, today), "240517_000");
    EXPECT_TRUE(std::filesystem::is_directory(dataFolder)); // created on the way

    touch("240517_000.T31");
    touch("240517_001.T31");
    touch("240517_003.T31");
    touch("240516_002.T31"); // another day
    touch("240517_002.gxy"); // another kind of survey
    // 000, 001 and 003 are taken, and the gap at 002 is filled before 004 is considered. The two
    // files that carry 002 belong to another day and another extension, so they do not block it.
    EXPECT_EQ(proposeFileName(config, today), "240517_002");

    // Year, month and day take two digits each, filled with zeros: 2009 gives 09 and 2000 gives
    // 00.
    EXPECT_EQ(dateStem({2009, 1, 2}), "090102_");
    EXPECT_EQ(dateStem({2000, 12, 31}), "001231_");
}

TEST_F(FileCreation, WithoutTheInstrumentNamesAreTestedAgainstGxy)
{
    config.instrumentEnabled = 0;
    std::filesystem::create_directories(dataFolder);
    touch("240517_000.T31");
    // With the instrument off, a .T31 file does not occupy its number; the .gxy file made next
    // does, and moves the proposal on to 001.
    EXPECT_EQ(proposeFileName(config, today), "240517_000");
    touch("240517_000.gxy");
    EXPECT_EQ(proposeFileName(config, today), "240517_001");

    const SaveFileRequest r = createDataFileRequest(config, "240517_001");
    EXPECT_EQ(r.title, "Create Data File");
    EXPECT_EQ(r.filterName, "ZNRGXY Files (*.GXY)");
    EXPECT_EQ(r.filterPattern, "*.GXY");
    EXPECT_EQ(r.defaultExtension, "GXY");

    config.instrumentEnabled = 1;
    const SaveFileRequest t = createDataFileRequest(config, "240517_000");
    EXPECT_EQ(t.filterName, "ZNR31 Files (*.T31)");
    EXPECT_EQ(t.filterPattern, "*.T31");
    EXPECT_EQ(t.defaultExtension, "T31");
}

TEST_F(FileCreation, ANameIsTakenWhateverTheCaseOfItsExtension)
{
    // The save dialog adds "GXY" or "T31" in its own case; a name made that
    // way must not be proposed again (accepting it would continue that file).
    struct Case {
        int instrumentEnabled;
        const char* made;
        const char* proposed;
    };
    // The last two rows must not count as taken: one has the extension of the other kind of
    // survey, and the other really ends in .bak.
    const Case cases[] = {
        {0, "240517_000.GXY", "240517_001"}, {0, "240517_000.Gxy", "240517_001"},
        {0, "240517_000.gxy", "240517_001"}, {1, "240517_000.t31", "240517_001"},
        {0, "240517_000.T31", "240517_000"}, {0, "240517_000.GXY.bak", "240517_000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        // A file left over from the case before could take 240517_000 too and hide a wrong result.
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        config.instrumentEnabled = c.instrumentEnabled;
        touch(c.made);
        EXPECT_EQ(proposeFileName(config, today), c.proposed);
    }
}

TEST_F(FileCreation, EveryNumberTakenProposes999)
{
    std::filesystem::create_directories(dataFolder);
    char name[32];
    for (int n = 0; n <= 999; ++n) {
        std::snprintf(name, sizeof name, "240517_%03d.T31", n);
        touch(name);
    }
    // With all thousand numbers used, the proposal falls back to 999 although that name is taken,
    // so accepting it leads to an existing file and not to a new one.
    EXPECT_EQ(proposeFileName(config, today), "240517_999");
}

TEST_F(FileCreation, NewFileGetsItsFirstRecordsAndTheSettingsAreSaved)
{
    // createDataFile replaces config.dataFolder on success, so the folder the picker should have
    // been shown is copied first.
    const std::string oldFolder = config.dataFolder;
    const auto chosen = dir / "elsewhere" / "site4.T31";
    // The chosen folder has to exist beforehand: createDataFile does not make it, and a missing
    // one ends in a warning.
    std::filesystem::create_directories(chosen.parent_path());
    ScriptedPicker picker(chosen.string());

    ASSERT_EQ(create(picker), DATA_FILE_NEW);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(picker.requests.size(), 1u);
    EXPECT_EQ(picker.requests[0].title, "Create Data File");
    EXPECT_EQ(picker.requests[0].initialFolder, oldFolder);
    EXPECT_EQ(picker.requests[0].initialName, "240517_000");

    EXPECT_EQ(config.dataFolder, (dir / "elsewhere").string() + SEPARATOR);
    // Reading into a fresh config shows that the folder reached the settings file and not just the
    // config in memory.
    SurveyConfig saved;
    ASSERT_TRUE(settings.read(saved));
    EXPECT_EQ(saved.dataFolder, config.dataFolder);

    // Open at its end: the next record follows the time mark.
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.baseName(), "site4");
    // The clock moves after creation: the time mark keeps 123456, and the reading shows the 4321
    // passed in, not 5000.
    ticks.set(5000);
    ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 4321));
    ASSERT_TRUE(file.flush());
    const auto r = RecordReader::readAll(chosen);
    // Creation writes ten records: five of file header, r[5] to r[8] from the line to the date,
    // and the time mark. The reading is the eleventh.
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[0], rec("ZNR31   W230GPS00000 1    "));
    EXPECT_EQ(r[1], rec("Hsite4       0.200     0  "));
    EXPECT_EQ(r[2], rec("G -0.300  0.000 70011     "));
    EXPECT_EQ(r[3], rec("G    448251.500 31        "));
    EXPECT_EQ(r[4], rec("G   5411932.250           "));
    EXPECT_EQ(r[5], rec("L1                        "));
    EXPECT_EQ(r[8], rec("Z17052024 09:05:07        "));
    EXPECT_EQ(r[9], rec("*09:05:07.042       123456"));
    EXPECT_EQ(r[10], rec("T$-4000-0120          4321"));
}

TEST_F(FileCreation, NameWithoutExtensionGetsTheDefaultOne)
{
    ScriptedPicker picker((dir / "noext").string());
    ASSERT_EQ(create(picker), DATA_FILE_NEW);
    // The extension added depends on the kind of survey; the default config has the instrument on,
    // which gives T31.
    EXPECT_TRUE(std::filesystem::exists(dir / "noext.T31"));
    EXPECT_EQ(file.path(), dir / "noext.T31");
}

// The picker hands over UTF-8 text: a name outside ASCII (and outside the
// Windows ANSI code page) names the file made, and its folder comes back as
// the same text for the settings.
TEST_F(FileCreation, NameOutsideAsciiNamesTheFileMade)
{
    const std::filesystem::path folder = dir / std::filesystem::path(u8"Ri\u00E8ge \u0142");
    std::filesystem::create_directories(folder);
    // The same folder as UTF-8 bytes: U+00E8 is C3 A8 and U+0142 is C5 82.
    const std::string folderText = dir.string() + SEPARATOR + "Ri\xC3\xA8ge \xC5\x82";
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow,
    // and the e of the name is one.
    ScriptedPicker picker(folderText + SEPARATOR +
                          "Stra\xC3\x9F"
                          "e.T31");
    ASSERT_EQ(create(picker), DATA_FILE_NEW);
    const std::filesystem::path made = folder / std::filesystem::path(u8"Stra\u00DFe.T31");
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_EQ(file.path(), made);
    EXPECT_EQ(config.dataFolder, folderText + SEPARATOR);
}

TEST_F(FileCreation, LongBaseNameIsSplitBetweenTheHAndLRecords)
{
    ScriptedPicker picker((dir / "ABCDEFGHIJKLMNO.T31").string());
    config.surveyLine = "7";
    ASSERT_EQ(create(picker), DATA_FILE_NEW);
    const auto r = RecordReader::readAll(dir / "ABCDEFGHIJKLMNO.T31");
    ASSERT_GE(r.size(), 6u);
    // The name has 15 characters: the H record holds the first ten, and the L record carries KLMNO
    // behind the line name 7.
    EXPECT_EQ(r[1], rec("HABCDEFGHIJ  0.200     0  "));
    EXPECT_EQ(r[5], rec("L7           KLMNO        "));
}

TEST_F(FileCreation, ExistingDataFileIsOpenedAndNothingWritten)
{
    const auto chosen = dir / "old.T31";
    // Two whole 27-byte records, the first just as writeFileHeader makes it for a default config.
    writeBytes(chosen, "ZNR31   W230GPS00000 1    \nHold        0.200     0  \n");
    const std::string before = readBytes(chosen);
    ScriptedPicker picker(chosen.string());

    ASSERT_EQ(create(picker), DATA_FILE_EXISTING);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.path(), chosen);
    EXPECT_EQ(config.dataFolder, dir.string() + SEPARATOR);
    // Closing first makes sure that anything still pending would be in the bytes compared.
    file.close();
    EXPECT_EQ(readBytes(chosen), before);
    EXPECT_FALSE(std::filesystem::exists(settings.path())); // saved only after the append check
}

TEST_F(FileCreation, FileTooShortToIdentifyIsLeftToTheAppendCheck)
{
    const auto chosen = dir / "tiny.T31";
    // Three bytes hold too little of a first record to judge by, so the file is opened like an
    // existing one and not refused as foreign.
    writeBytes(chosen, "ZN\n");
    ScriptedPicker picker(chosen.string());
    EXPECT_EQ(create(picker), DATA_FILE_EXISTING);
    file.close();
    EXPECT_EQ(readBytes(chosen), "ZN\n");
}

TEST_F(FileCreation, ForeignFileIsLeftByteForByteUnchanged)
{
    const auto chosen = dir / "notes.T31";
    // ZNR31 appears only on the third line: the mark does not make a data file unless it stands at
    // the start.
    const std::string text = "Survey notes\r\nline 1: 0..40 m\r\nZNR31 later in the file\r\n";
    writeBytes(chosen, text);
    ScriptedPicker picker(chosen.string());

    EXPECT_EQ(create(picker), DATA_FILE_NONE);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readBytes(chosen), text);
    EXPECT_EQ(messages.shown, (std::vector<Message>{{"INFORMATION", "File not from Zandor31 program"}}));
}

TEST_F(FileCreation, CancelCreatesNothingAndKeepsTheFolder)
{
    const std::string oldFolder = config.dataFolder;
    ScriptedPicker picker; // cancels
    EXPECT_EQ(create(picker), DATA_FILE_NONE);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(config.dataFolder, oldFolder);
    EXPECT_TRUE(messages.shown.empty());
    // is_empty throws for a missing folder, so this also shows that proposing a name made the
    // folder even though the user cancelled.
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder));
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
}

TEST_F(FileCreation, FileThatCannotBeCreatedIsReportedAsNoFile)
{
    const std::string oldFolder = config.dataFolder;
    // The parent folder is missing, so the file cannot be made. Config and settings must keep the
    // old folder, or the next proposal would start from one that does not exist.
    const auto chosen = dir / "no such folder" / "x.T31";
    ScriptedPicker picker(chosen.string());
    EXPECT_EQ(create(picker), DATA_FILE_NONE);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(config.dataFolder, oldFolder);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "WARNING");
    EXPECT_THAT(messages.shown[0].text, HasSubstr("Cannot create the data file\r\n" + chosen.string()));
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
}

TEST_F(FileCreation, FileThatCannotTakeItsFirstRecordsIsReportedAndRemoved)
{
#ifndef __linux__
    GTEST_SKIP() << "POSIX-only: a per-process file size limit (setrlimit) stands in for the full disk";
#else
    // A file size limit stands in for a full disk: the five header records
    // (135 bytes) do not fit.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 100)
        GTEST_SKIP() << "file size limit too low to test";
    // Without this, passing the limit would end the test process before createDataFile could
    // report the failure.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 100 bytes hold three whole records and 19 bytes of the fourth, so the file can be created
    // but its header does not fit.
    limited.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    const auto chosen = dir / "full.T31";
    ScriptedPicker picker(chosen.string());
    // The limit holds for the whole process, so no check that could return early stands between
    // setting and restoring it.
    const int result = create(picker);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(result, DATA_FILE_NONE);
    EXPECT_FALSE(file.isOpen());
    // The file had already been created when its header failed, so its absence shows that it was
    // removed again.
    EXPECT_FALSE(std::filesystem::exists(chosen));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "WARNING");
    EXPECT_THAT(messages.shown[0].text, HasSubstr("Cannot write the data file\r\n" + chosen.string()));
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
#endif
}

} // namespace
