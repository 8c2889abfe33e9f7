// The tests' temporary folders: removed with everything in them, and a
// fresh run of a test that a "threadsafe" death test starts (it runs the
// fixture's SetUp again and ends without its TearDown) makes its folder
// inside the folder of the test that started it, which then removes it.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entries(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(TempFolder, GoesWithEverythingInIt)
{
    fs::path kept;
    {
        const TTempFolder temp("cv-tempfolder");
        kept = temp.path();
        ASSERT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(entries(kept).empty());
        EXPECT_EQ(0u, kept.filename().string().find("cv-tempfolder-"));
        fs::create_directories(kept / "a" / "b");
        std::ofstream(kept / "a" / "b" / "file") << "bytes";
    }
    EXPECT_FALSE(fs::exists(kept));
}

class TempFolderChildTest : public TTempFolderTest {
protected:
    TempFolderChildTest() : TTempFolderTest("cv-tempfolder") {}
};

TEST_F(TempFolderChildTest, AFreshRunOfTheTestMakesItsFolderInsideTheTestsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(0), testing::ExitedWithCode(0), "");
    // The child's folder: here, so that this test's TearDown removes it.
    const std::vector<std::string> names = entries(dir);
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(0u, names[0].find("cv-tempfolder-"));
    EXPECT_TRUE(fs::is_directory(dir / names[0]));
}

} // namespace
