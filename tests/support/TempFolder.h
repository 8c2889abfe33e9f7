#ifndef CV_TESTS_SUPPORT_TEMPFOLDER_H
#define CV_TESTS_SUPPORT_TEMPFOLDER_H

// Test helpers (header only, usable by every test program): a fresh empty
// folder in the system's temporary folder, and a fixture that gives each
// test one and removes it with everything in it afterwards.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

// A new empty folder in the temporary folder, named prefix-XXXXXX; throws
// when it cannot be made.
inline std::filesystem::path makeTempFolder(const std::string &prefix)
{
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(&name[0]) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + name);
    return name;
}

// Fixture: `dir` is a new empty folder for each test, removed after it.
class TTempFolderTest : public testing::Test {
protected:
    explicit TTempFolderTest(const char *prefix) : _prefix(prefix) {}
    void SetUp() override { ASSERT_NO_THROW(dir = makeTempFolder(_prefix)); }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;

private:
    std::string _prefix;
};

#endif
