// The tools' scratch files: gone when the work ends, in place when renamed.
#include "ScratchFile.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using z31::tool::partialName;
using z31::tool::ScratchFile;

namespace {

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a test's next line looks for them.
void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScratchFile, IsRemovedWhenTheWorkEndsWithoutIt)
{
    const fs::path dir = z31::testing::freshTestFolder("z31-scratch");
    {
        const ScratchFile scratch(dir / "settings.INI");
        write(scratch.path(), "half");
        ASSERT_TRUE(fs::exists(dir / "settings.INI"));
    }
    EXPECT_FALSE(fs::exists(dir / "settings.INI"));
}

TEST(ScratchFile, RenamedIntoPlaceItStaysAndReplacesTheOldFile)
{
    const fs::path dir = z31::testing::freshTestFolder("z31-scratch");
    write(dir / "out.csv", "old");
    {
        ScratchFile scratch(dir / "out.part.csv");
        write(scratch.path(), "new");
        std::error_code ec;
        ASSERT_TRUE(scratch.moveTo(dir / "out.csv", ec)) << ec.message();
        // Having let go of the path, the object has nothing left to remove at the end of the
        // block, which is why out.csv survives it.
        EXPECT_TRUE(scratch.empty());
    }
    EXPECT_EQ(read(dir / "out.csv"), "new");
    EXPECT_FALSE(fs::exists(dir / "out.part.csv"));
}

TEST(ScratchFile, AFailedRenameSaysWhyAndStillRemovesIt)
{
    const fs::path dir = z31::testing::freshTestFolder("z31-scratch");
    // A file cannot be renamed onto a directory, which gives moveTo a target that must fail. The
    // folder inside shows at the end that nothing was cleared away to make room.
    fs::create_directories(dir / "taken" / "inside");
    {
        ScratchFile scratch(dir / "taken.part");
        write(scratch.path(), "whole");
        std::error_code ec;
        EXPECT_FALSE(scratch.moveTo(dir / "taken", ec));
        EXPECT_TRUE(ec);
        // After a failed move the object still owns the file: there now, gone once the block ends.
        EXPECT_TRUE(fs::exists(dir / "taken.part"));
    }
    EXPECT_FALSE(fs::exists(dir / "taken.part"));
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
}

// A leftover link of a run that died goes; the file it leads to stays.
TEST(ScratchFile, RemovingALeftoverLinkLeavesWhatItLeadsTo)
{
    const fs::path dir = z31::testing::freshTestFolder("z31-scratch");
    write(dir / "device", "keep");
    fs::create_symlink(dir / "device", dir / ".COM4.new1");
    ScratchFile scratch(dir / ".COM4.new1");
    scratch.remove();
    // symlink_status looks at the link itself; a plain exists on the path would follow it and ask
    // about "device" instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".COM4.new1")));
    EXPECT_EQ(read(dir / "device"), "keep");
}

// A scratch file handed on is removed once, by its last owner.
TEST(ScratchFile, AMovedScratchFileBelongsToItsNewOwner)
{
    const fs::path dir = z31::testing::freshTestFolder("z31-scratch");
    ScratchFile outer;
    {
        ScratchFile inner(dir / "run.INI");
        write(inner.path(), "x");
        // inner is destroyed at the closing brace and must leave run.INI alone, as outer has it
        // now.
        outer = std::move(inner);
    }
    EXPECT_TRUE(fs::exists(dir / "run.INI"));
    // outer lives to the end of the test, so the removal has to happen in this assignment and not
    // in its destructor.
    outer = ScratchFile();
    EXPECT_FALSE(fs::exists(dir / "run.INI"));
}

TEST(ScratchFile, PartialNameKeepsTheExtension)
{
    // Only the last extension counts: the dots in the folder "a.b" and in "survey.x" stay where
    // they are, and a name without an extension gets ".part" at its end.
    const struct {
        fs::path output;
        fs::path partial;
    } cases[] = {
        {"out/survey.csv", "out/survey.part.csv"},
        {"survey.gpkg", "survey.part.gpkg"},
        {"survey", "survey.part"},
        {"a.b/survey.x.geojson", "a.b/survey.x.part.geojson"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(partialName(c.output), c.partial) << c.output;
}

} // namespace
