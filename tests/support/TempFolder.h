#ifndef CV_TESTS_SUPPORT_TEMPFOLDER_H
#define CV_TESTS_SUPPORT_TEMPFOLDER_H

// Test helpers (header only, usable by every test program): a fresh empty
// folder in the system's temporary folder, an object that removes its
// folder with everything in it when it goes, and a fixture that gives each
// test one and removes it afterwards.
//
// Every file or folder a test, a fuzz replay or a benchmark makes goes into
// such a folder (or is removed by an object's destructor), so that a failed
// check, which leaves the test early, leaves nothing behind.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

// The fixture below names its folder here, as "PID:PATH", for the processes
// the test starts. A "threadsafe" death test starts a fresh run of the test
// program that runs the fixture's SetUp again and ends without its
// TearDown: such a child makes its temporary folders inside the folder of
// the test that started it, whose TearDown then removes them too.
inline const char *testTempFolderVariable()
{
    return "CV_TEST_TEMP_FOLDER";
}

// Where makeTempFolder makes its folders: inside the starting test's folder
// in a child process of a test (above), else the system's temporary folder.
inline std::filesystem::path tempFolderBase()
{
    if (const char *value = std::getenv(testTempFolderVariable())) {
        const std::string s(value);
        const std::string::size_type colon = s.find(':');
        std::error_code ec;
        if (colon != std::string::npos && s.compare(0, colon, std::to_string(::getpid())) != 0 &&
            std::filesystem::is_directory(s.substr(colon + 1), ec))
            return s.substr(colon + 1);
    }
    return std::filesystem::temp_directory_path();
}

// A new empty folder in the temporary folder, named prefix-XXXXXX; throws
// when it cannot be made.
inline std::filesystem::path makeTempFolder(const std::string &prefix)
{
    std::string name = (tempFolderBase() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(&name[0]) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + name);
    return name;
}

// Removes a folder with everything in it; nothing when it is gone already.
inline void removeTempFolder(const std::filesystem::path &dir)
{
    std::error_code ec;
    if (!dir.empty())
        std::filesystem::remove_all(dir, ec);
}

// A new empty temporary folder for as long as the object lives.
class TTempFolder {
public:
    // Throws when the folder cannot be made.
    explicit TTempFolder(const std::string &prefix) : _dir(makeTempFolder(prefix)) {}
    ~TTempFolder() { removeTempFolder(_dir); }
    TTempFolder(const TTempFolder &) = delete;
    TTempFolder &operator=(const TTempFolder &) = delete;

    const std::filesystem::path &path() const { return _dir; }

private:
    std::filesystem::path _dir;
};

// Fixture: `dir` is a new empty folder for each test, removed after it.
class TTempFolderTest : public testing::Test {
protected:
    explicit TTempFolderTest(const char *prefix) : _prefix(prefix) {}
    void SetUp() override
    {
        ASSERT_NO_THROW(dir = makeTempFolder(_prefix));
        if (std::getenv(testTempFolderVariable()) == nullptr) {
            setenv(testTempFolderVariable(), (std::to_string(::getpid()) + ":" + dir.string()).c_str(), 1);
            _bNamedForChildren = true;
        }
    }
    void TearDown() override
    {
        if (_bNamedForChildren)
            unsetenv(testTempFolderVariable());
        _bNamedForChildren = false;
        removeTempFolder(dir);
    }

    std::filesystem::path dir;

private:
    std::string _prefix;
    bool _bNamedForChildren = false;
};

#endif
