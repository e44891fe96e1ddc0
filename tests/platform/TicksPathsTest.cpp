#include "platform/Paths.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace z31;

TEST(Ticks, DifferencesSurviveTheWrap)
{
    ManualTicks clock(0xFFFFFF00u);
    const Tick before = clock.now();
    clock.advance(0x200);
    EXPECT_EQ(clock.now(), 0x100u);
    EXPECT_EQ(ticksSince(clock.now(), before), 0x200u);
}

TEST(Paths, HomeOverrideCreatesTheFolders)
{
    const fs::path home = fs::temp_directory_path() / "z31-paths-test";
    fs::remove_all(home);
    ::setenv("ZANDOR31_HOME", home.c_str(), 1);
    EXPECT_EQ(Paths::settingsFile(), home / "Zandor31MK2" / "Zandor31MK2_230.INI");
    EXPECT_TRUE(fs::is_directory(home / "Zandor31MK2"));
    EXPECT_FALSE(fs::exists(Paths::settingsFile()));
    EXPECT_TRUE(fs::is_directory(Paths::portsFolder()));
    EXPECT_TRUE(fs::is_directory(Paths::tempFolder()));
    EXPECT_EQ(Paths::portsFolder(), home / "ports");
    ::unsetenv("ZANDOR31_HOME");
    fs::remove_all(home);
}

// The settings store the default folder as text that file names are appended
// to, so it must end in exactly one separator whatever HOME looks like.
TEST(Paths, DefaultDataFolderIsHomeWithOneTrailingSlash)
{
    struct Case {
        const char* home;
        const char* folder;
    };
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved ? saved : "";
    for (const Case c : {Case{"/home/ann", "/home/ann/"}, Case{"/home/ann/", "/home/ann/"}, Case{"/", "/"}}) {
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(Paths::defaultDataFolder(), c.folder) << c.home;
    }
    if (saved)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// Names are bytes here: a Latin-1 survey name reaches the file header unchanged.
TEST(Paths, NarrowTextKeepsTheBytesOfAName)
{
    EXPECT_EQ(Paths::narrowText(fs::path("/data/Ri\xE9ge 7.Z31").stem()), "Ri\xE9ge 7");
}
