// The game folder along PATH: the last executable "corvanth" wins, links are
// followed, files that may not be run are passed over, and an empty element
// of PATH is the working folder.
#include "support/TempFolder.h"

#include "mapeditor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class GamePathTest : public TTempFolderTest {
protected:
    GamePathTest() : TTempFolderTest("cv-gamepath") {}

    // dir/sub/corvanth with the given mode; returns dir/sub's resolved form
    // with a trailing "/".
    std::string game(const std::string &sub, mode_t mode = 0755)
    {
        fs::create_directories(dir / sub);
        const fs::path exe = dir / sub / "corvanth";
        std::ofstream(exe) << "#!/bin/sh\n";
        chmod(exe.c_str(), mode);
        return fs::canonical(dir / sub).string() + "/";
    }
    std::string folder(const std::string &sub) { return (dir / sub).string(); }
};

TEST_F(GamePathTest, SearchAlongPath)
{
    const std::string a = game("a"), b = game("b");
    game("noexec", 0644);
    fs::create_directories(dir / "linked");
    fs::create_symlink(dir / "b" / "corvanth", dir / "linked" / "corvanth");
    struct Case {
        const char *what;
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"one", folder("a"), a},
        {"the last wins", folder("a") + ":" + folder("b"), b},
        {"the last wins, other order", folder("b") + ":" + folder("a"), a},
        {"trailing slash", folder("a") + "/", a},
        {"a link leads to its target's folder", folder("linked"), b},
        {"no run bit", folder("noexec"), ""},
        {"no run bit after a hit", folder("a") + ":" + folder("noexec"), a},
        {"missing folder", folder("none") + ":" + folder("a") + ":" + folder("none2"), a},
        {"nothing", "", ""},
        {"only separators", ":::", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, findGameFolderAlong(c.path.c_str())) << c.what;
}

TEST_F(GamePathTest, EmptyElementIsTheWorkingFolder)
{
    const std::string a = game("a"), here = game("here");
    const fs::path before = fs::current_path();
    fs::current_path(dir / "here");
    EXPECT_EQ(here, findGameFolderAlong((folder("a") + ":").c_str()));
    EXPECT_EQ(a, findGameFolderAlong((":" + folder("a")).c_str()));
    EXPECT_EQ(here, findGameFolderAlong((folder("a") + "::/usr/bin").c_str()));
    fs::current_path(before);
}

TEST_F(GamePathTest, LongElementsAreWholePaths)
{
    // Longer than the fixed buffers of old: still one path.
    std::string deep = "d";
    for (int i = 0; i < 20; ++i)
        deep += "/" + std::string(150, 'x');
    const std::string expected = game(deep);
    EXPECT_EQ(expected, findGameFolderAlong(folder(deep).c_str()));
    std::string tooLong = "/" + std::string(5000, 'y');
    EXPECT_EQ("", findGameFolderAlong(tooLong.c_str()));
}

TEST_F(GamePathTest, TestExecFileResolvesInPlace)
{
    const std::string a = game("a");
    std::string path = folder("a") + "/../a/corvanth";
    EXPECT_TRUE(test_exec_file(path));
    EXPECT_EQ(a + "corvanth", path);
    std::string missing = folder("a") + "/nothing";
    EXPECT_FALSE(test_exec_file(missing));
    EXPECT_EQ(folder("a") + "/nothing", missing);
}

} // namespace
