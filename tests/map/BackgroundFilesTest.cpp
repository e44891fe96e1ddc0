// The background files of a run: which sources load and with which message,
// the temporary point files made and deleted, the extent a load adds, and
// redraws in the style a file was loaded with.
#include "map/BackgroundFiles.h"

#include "MapViewFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace z31 {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own under the system's temporary directory. Sources go into
// root, while BackgroundFiles is given root/temp, so tempFiles() sees only what a load put there.
// cfg, view, e() and n() come from the base fixture, and a test may change cfg after SetUp.
class BackgroundFilesTest : public testing::MapViewFixture {
protected:
    void SetUp() override
    {
        MapViewFixture::SetUp();
        root = fs::temp_directory_path() /
               ("z31-background-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before TearDown can leave this folder behind, and its old files would
        // upset the checks on tempFiles(). Removing a folder that does not exist is no error.
        fs::remove_all(root);
        fs::create_directories(root / "temp");
        cfg.backgroundFileType = BACKGROUND_FILE_COLUMNS_WITH_LABELS;
        cfg.backgroundCoordinates = 1; // UTM metres
        cfg.backgroundDelimiter = 1;   // comma
    }
    void TearDown() override { fs::remove_all(root); }

    // A point file of `lines`, each "east,north[,label]" in map units from the origin.
    fs::path pointFile(const std::string& name, const std::vector<std::string>& lines)
    {
        const fs::path path = root / name;
        // Binary mode keeps the line ends as written; in text mode Windows would turn \r\n into
        // \r\r\n. The stream closes when the function returns, so the file is complete before a
        // load reads it.
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : lines)
            out << l << "\r\n";
        return path;
    }
    std::string at(double east, double north, const std::string& label = "P") const
    {
        // to_string writes six decimals, so rounding moves a coordinate by at most 0.0000005,
        // inside the 1e-6 that the extent checks allow.
        return std::to_string(e(east)) + "," + std::to_string(n(north)) + "," + label;
    }
    // Directory entries come in no fixed order, so a comparison with an expected list is sound
    // only for one file or none.
    std::vector<fs::path> tempFiles() const
    {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(root / "temp"))
            out.push_back(entry.path());
        return out;
    }

    fs::path root;
    BackgroundLabelMeasure measure;
};

TEST_F(BackgroundFilesTest, ALoadKeepsItsPointsInATemporaryFileAndWidensTheExtent)
{
    BackgroundFiles files(root / "temp");
    const fs::path source = pointFile("Marks.txt", {at(5, 5, "A"), at(12, -3, "B")});
    const BackgroundLoadOutcome out = files.load(source, cfg, view, measure);
    ASSERT_TRUE(out.marks.has_value());
    EXPECT_FALSE(out.marks->empty());
    EXPECT_TRUE(out.messages.empty());
    // The folder is expected with a separator at its end, and path equality does tell "a/" from
    // "a". Comparing paths rather than strings lets both kinds of slash match on Windows.
    EXPECT_EQ(fs::path(out.folder), fs::path(root.string() + static_cast<char>(fs::path::preferred_separator)));
    ASSERT_FALSE(out.extent.empty);
    EXPECT_NEAR(out.extent.minEasting, e(5), 1e-6);
    EXPECT_NEAR(out.extent.maxEasting, e(12), 1e-6);
    // The extent is taken for each axis on its own: the least easting, 5, comes from point A, but
    // the least northing, -3, from point B.
    EXPECT_NEAR(out.extent.minNorthing, n(-3), 1e-6);
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.list().slot(0).displayName, "Marks.txt");
    EXPECT_EQ(files.list().slot(0).fileType, BACKGROUND_FILE_COLUMNS_WITH_LABELS);
    EXPECT_EQ(files.list().slot(0).style, cfg.backgroundDisplay);
    EXPECT_EQ(tempFiles(), std::vector<fs::path>{root / "temp" / files.list().slot(0).tempName});
}

TEST_F(BackgroundFilesTest, RefusedSourcesTakeNoSlotAndLeaveNoTemporaryFile)
{
    struct Case {
        const char* what;
        int fileType;
        std::vector<std::string> lines;
        MapMessage message;
    };
    const std::vector<Case> cases = {
        {"a point file read as a data file", BACKGROUND_FILE_SURVEY, {"1,2,A"}, {"FILE ERROR", "Format not supported"}},
        {"no point in the columns",
         BACKGROUND_FILE_COLUMNS,
         {"no numbers here"},
         {"FILE ERROR", "Check background file structure."}},
        {"an empty file", BACKGROUND_FILE_COLUMNS_WITH_LABELS, {}, {"FILE ERROR", "Check background file structure."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, so the count starts at 0 whatever the case before it did.
        BackgroundFiles files(root / "temp");
        cfg.backgroundFileType = c.fileType;
        const BackgroundLoadOutcome out = files.load(pointFile("bad.txt", c.lines), cfg, view, measure);
        EXPECT_FALSE(out.marks.has_value());
        ASSERT_FALSE(out.messages.empty());
        // Only the last message is compared; others may come before it.
        EXPECT_EQ(out.messages.back(), c.message);
        EXPECT_EQ(files.count(), 0);
        // Checked while files is still alive, so its destructor cannot be what cleared the folder.
        EXPECT_TRUE(tempFiles().empty());
    }
}

TEST_F(BackgroundFilesTest, RemovalAndTheEndOfTheRunDeleteTheTemporaryFiles)
{
    std::vector<fs::path> temps;
    {
        // The inner block ends the life of files before the last check, which is how the test sees
        // the destructor delete what remains.
        BackgroundFiles files(root / "temp");
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(files.load(pointFile("F" + std::to_string(i) + ".txt", {at(i, i)}), cfg, view, measure).marks);
            // The names are noted at once because a removal renumbers the slots: F2.txt is loaded
            // into slot 2 but sits in slot 1 after slot 1 is removed.
            temps.push_back(root / "temp" / files.list().slot(i).tempName);
        }
        files.remove({false, true, false});
        ASSERT_EQ(files.count(), 2);
        EXPECT_EQ(files.list().slot(1).displayName, "F2.txt");
        EXPECT_TRUE(fs::exists(temps[0]));
        EXPECT_FALSE(fs::exists(temps[1]));
        // The third file has moved down a slot, yet its temporary file must still exist under the
        // name it got at loading.
        EXPECT_TRUE(fs::exists(temps[2]));
    }
    EXPECT_TRUE(tempFiles().empty()) << "the run's end takes the rest";
}

TEST_F(BackgroundFilesTest, ARedrawUsesTheStyleTheFileWasLoadedWith)
{
    BackgroundFiles files(root / "temp");
    cfg.backgroundDisplay = 4;
    const BackgroundLoadOutcome first = files.load(pointFile("A.txt", {at(5, 5)}), cfg, view, measure);
    ASSERT_TRUE(first.marks);
    const BackgroundMarks before = files.redraw(view, measure);
    // redraw() is not given cfg, so changing the style and type here must leave the second drawing
    // equal to the first. A redraw that followed the current settings would show up as a
    // difference.
    cfg.backgroundDisplay = 0;
    cfg.backgroundFileType = BACKGROUND_FILE_SURVEY;
    const BackgroundMarks after = files.redraw(view, measure);
    EXPECT_EQ(after.byTile(), before.byTile());
    // Two empty drawings would also compare equal, so this makes sure that something was drawn.
    EXPECT_FALSE(after.empty());
}

TEST_F(BackgroundFilesTest, DetectingTheTypeReadsPointFilesAsTheSettingsSay)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines; // none: the file does not exist
        bool exists;
        int settingsType;
        // Compared only where no refusal is expected; in the refused cases the value is just a
        // filler.
        int fileType;
        BackgroundRefusal refusal;
    };
    const std::vector<Case> cases = {
        {"points with labels",
         {"1,2,A"},
         true,
         BACKGROUND_FILE_COLUMNS_WITH_LABELS,
         BACKGROUND_FILE_COLUMNS_WITH_LABELS,
         BackgroundRefusal::None},
        {"points, settings say data file",
         {"1,2,A"},
         true,
         BACKGROUND_FILE_SURVEY,
         BACKGROUND_FILE_COLUMNS,
         BackgroundRefusal::None},
        {"nothing readable",
         {"x"},
         true,
         BACKGROUND_FILE_COLUMNS,
         BACKGROUND_FILE_COLUMNS,
         BackgroundRefusal::NoPoints},
        {"missing", {}, false, BACKGROUND_FILE_COLUMNS, BACKGROUND_FILE_COLUMNS, BackgroundRefusal::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cfg.backgroundFileType = c.settingsType;
        // d.txt is written anew for each case, which replaces the lines of the case before.
        // missing.txt is not created by this test.
        const fs::path path = c.exists ? pointFile("d.txt", c.lines) : root / "missing.txt";
        const BackgroundSource read = readBackgroundSource(path, BackgroundTypeRule::Detect, cfg);
        EXPECT_EQ(read.refusal, c.refusal);
        if (c.refusal == BackgroundRefusal::None) {
            EXPECT_EQ(read.fileType, c.fileType);
            EXPECT_EQ(read.conversion.count(), 1);
        }
    }
}

TEST(BackgroundOpenRequest, TheFilterFollowsTheFileType)
{
    SurveyConfig cfg;
    cfg.backgroundFolder = "/surveys/";
    // Type 0 has a pattern of its own; 1, 2 and also 7 share the one for text files.
    for (int type : {0, 1, 2, 7}) {
        cfg.backgroundFileType = type;
        const OpenFileRequest r = backgroundOpenRequest(cfg);
        EXPECT_EQ(r.initialFolder, "/surveys/");
        EXPECT_EQ(r.filterPattern, type == 0 ? "*.T31;*.GXY" : "*.TXT;*.ASC;*.DAT;*.XYZ") << type;
    }
}

} // namespace
} // namespace z31
