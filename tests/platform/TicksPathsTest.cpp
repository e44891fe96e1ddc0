#include "platform/Paths.h"
#include "platform/Ticks.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace z31;
using z31::testing::setEnv;
using z31::testing::setEnvPath;
using z31::testing::unsetEnv;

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
    setEnv("ZANDOR31_HOME", home.string());
    EXPECT_EQ(Paths::settingsFile(), home / "Zandor31MK2" / "Zandor31MK2_230.INI");
    EXPECT_TRUE(fs::is_directory(home / "Zandor31MK2"));
    EXPECT_FALSE(fs::exists(Paths::settingsFile()));
    EXPECT_TRUE(fs::is_directory(Paths::portsFolder()));
    EXPECT_TRUE(fs::is_directory(Paths::tempFolder()));
    EXPECT_EQ(Paths::portsFolder(), home / "ports");
    unsetEnv("ZANDOR31_HOME");
    fs::remove_all(home);
}

// A program data folder whose name is not ASCII: on Windows it reaches the
// files through the wide calls, not through the ANSI code page.
TEST(Paths, HomeOverrideWithANonAsciiName)
{
    const fs::path home = fs::temp_directory_path() / fs::path(u8"z31-Ri\u00E8ge \u00FC\u0142");
    fs::remove_all(home);
    setEnvPath("ZANDOR31_HOME", home);
    EXPECT_EQ(Paths::root(), home);
    EXPECT_EQ(Paths::tempFolder(), home / "Temp");
    EXPECT_TRUE(fs::is_directory(home / "Temp"));
    EXPECT_EQ(Paths::settingsFile(), home / "Zandor31MK2" / "Zandor31MK2_230.INI");
    EXPECT_TRUE(fs::is_directory(home / "Zandor31MK2"));
    unsetEnv("ZANDOR31_HOME");
    fs::remove_all(home);
}

// The settings store the default folder as text that file names are appended
// to, so it must end in exactly one separator whatever HOME looks like.
TEST(Paths, DefaultDataFolderIsHomeWithOneTrailingSlash)
{
#ifdef _WIN32
    // Windows offers the root of drive C, not the home folder.
    EXPECT_EQ(Paths::defaultDataFolder(), "C:\\");
    return;
#endif
    struct Case {
        const char* home;
        const char* folder;
    };
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved ? saved : "";
    for (const Case c : {Case{"/home/ann", "/home/ann/"}, Case{"/home/ann/", "/home/ann/"}, Case{"/", "/"}}) {
        setEnv("HOME", c.home);
        EXPECT_EQ(Paths::defaultDataFolder(), c.folder) << c.home;
    }
    if (saved)
        setEnv("HOME", savedHome);
    else
        unsetEnv("HOME");
}

// Names are bytes here: a Latin-1 survey name reaches the file header unchanged.
TEST(Paths, NarrowTextKeepsTheBytesOfAName)
{
#ifdef _WIN32
    // Windows names are wide: the file text takes each character's low byte.
    const fs::path name(L"C:\\data\\Ri\u00E9ge 7.Z31");
#else
    const fs::path name("/data/Ri\xE9ge 7.Z31");
#endif
    EXPECT_EQ(Paths::narrowText(name.stem()), "Ri\xE9ge 7");
}
