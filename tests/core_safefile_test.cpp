// Safe replacement of a file: every failure keeps the old file byte for
// byte and leaves no temporary file behind.

#include "SafeFile.h"

#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> folderEntries(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

mode_t modeOf(const fs::path &p)
{
    struct stat st;
    EXPECT_EQ(stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Fails one chosen step; counts the steps seen.
TSafeWriteStep s_failStep = TSafeWriteStep::kNumSteps;
int s_writesBeforeFailure = 0;
bool failChosenStep(TSafeWriteStep step)
{
    if (step != s_failStep)
        return false;
    if (step == TSafeWriteStep::kWrite && s_writesBeforeFailure-- > 0)
        return false;
    return true;
}

class SafeFileTest : public TTempFolderTest {
protected:
    SafeFileTest() : TTempFolderTest("cv-safefile") {}
    void TearDown() override
    {
        setSafeWriteFaultHook(nullptr);
        TTempFolderTest::TearDown();
    }
    // A body of n bytes that differ from the old file's.
    static std::function<void(TFileOutBuf &)> body(size_t n, char c = 'n')
    {
        return [n, c](TFileOutBuf &buf) {
            // A byte, then pieces of 7000 bytes, then the rest in one piece,
            // so the buffer fills and empties several times.
            std::string data(n, c);
            if (buf.sputc(data[0]) == EOF)
                throw std::runtime_error("short write");
            size_t at = 1;
            for (; at + 7000 <= n / 2; at += 7000)
                if (buf.sputn(data.data() + at, 7000) != 7000)
                    throw std::runtime_error("short write");
            std::streamsize rest = static_cast<std::streamsize>(n - at);
            if (buf.sputn(data.data() + at, rest) != rest)
                throw std::runtime_error("short write");
        };
    }
};

TEST_F(SafeFileTest, WritesANewFileWithTheModeReducedByTheUmask)
{
    mode_t old = umask(022);
    fs::path p = dir / "new.cvm";
    writeFileSafely(p.string(), 0666, body(200000));
    umask(old);
    EXPECT_EQ(readFileBytes(p), std::string(200000, 'n'));
    EXPECT_EQ(modeOf(p), 0644u);
    EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"new.cvm"});
}

TEST_F(SafeFileTest, ReplacesALongerFileAndKeepsItsMode)
{
    fs::path p = dir / "old.txt";
    writeFileBytes(p, std::string(5000, 'o'));
    ASSERT_EQ(chmod(p.c_str(), 0640), 0);
    writeFileSafely(p.string(), 0600, body(10));
    EXPECT_EQ(readFileBytes(p), std::string(10, 'n'));
    EXPECT_EQ(modeOf(p), 0640u);
}

TEST_F(SafeFileTest, WritesThroughASymbolicLink)
{
    fs::create_directory(dir / "real");
    fs::path target = dir / "real" / "map.cvm";
    writeFileBytes(target, "old");
    fs::create_symlink(target, dir / "link.cvm");
    writeFileSafely((dir / "link.cvm").string(), 0666, body(3));
    EXPECT_TRUE(fs::is_symlink(dir / "link.cvm"));
    EXPECT_EQ(readFileBytes(target), "nnn");
}

TEST_F(SafeFileTest, EachFailedStepKeepsTheOldFile)
{
    const std::string old = "the old map, byte for byte";
    for (int s = 0; s < static_cast<int>(TSafeWriteStep::kNumSteps); ++s) {
        TSafeWriteStep step = static_cast<TSafeWriteStep>(s);
        if (step == TSafeWriteStep::kFinish)
            continue; // a step of the compressed writer, not of the file
        for (int writes : {0, 3}) {
            if (writes > 0 && step != TSafeWriteStep::kWrite)
                continue;
            SCOPED_TRACE(std::string(safeWriteStepName(step)) + ", writes before " + std::to_string(writes));
            fs::path p = dir / "keep.cvm";
            writeFileBytes(p, old);
            s_failStep = step;
            s_writesBeforeFailure = writes;
            setSafeWriteFaultHook(&failChosenStep);
            try {
                // Large enough to pass through the file buffer several times.
                writeFileSafely(p.string(), 0666, body(300000));
                ADD_FAILURE() << "no failure reported";
            } catch (const TFileWriteFailure &e) {
                EXPECT_EQ(e.getStep(), step);
                EXPECT_NE(e.getErrno(), 0);
                EXPECT_NE(std::string(e.what()).find("keep.cvm"), std::string::npos) << e.what();
            }
            setSafeWriteFaultHook(nullptr);
            EXPECT_EQ(readFileBytes(p), old);
            EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"keep.cvm"});
        }
    }
}

TEST_F(SafeFileTest, AThrowingWriterKeepsTheOldFile)
{
    fs::path p = dir / "keep.cvm";
    writeFileBytes(p, "old");
    try {
        writeFileSafely(p.string(), 0666, [](TFileOutBuf &buf) {
            buf.sputn("partial", 7);
            throw std::runtime_error("no template table");
        });
        ADD_FAILURE() << "no failure reported";
    } catch (const TFileWriteFailure &e) {
        // The writer's own reason is what the user reads.
        EXPECT_EQ(e.getStep(), TSafeWriteStep::kWrite);
        EXPECT_NE(std::string(e.what()).find("no template table"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFileBytes(p), "old");
    EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"keep.cvm"});
}

TEST_F(SafeFileTest, RefusesFoldersDevicesAndMissingFolders)
{
    fs::create_directory(dir / "sub");
    for (const std::string &p : {(dir / "sub").string(), std::string("/dev/full"), std::string("/dev/null"),
                                 (dir / "missing" / "x.cvm").string()}) {
        SCOPED_TRACE(p);
        try {
            writeFileSafely(p, 0666, body(10));
            ADD_FAILURE() << "written";
        } catch (const TFileWriteFailure &e) {
            EXPECT_EQ(e.getStep(), TSafeWriteStep::kCreate);
            if (p.compare(0, 5, "/dev/") == 0) {
                EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST_F(SafeFileTest, AReadOnlyFolderKeepsTheOldFile)
{
    fs::path sub = dir / "ro";
    fs::create_directory(sub);
    writeFileBytes(sub / "map.cvm", "old");
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    if (access(sub.c_str(), W_OK) == 0) {
        chmod(sub.c_str(), 0755);
        GTEST_SKIP() << "the user may write into read-only folders";
    }
    EXPECT_THROW(writeFileSafely((sub / "map.cvm").string(), 0666, body(10)), TFileWriteFailure);
    chmod(sub.c_str(), 0755);
    EXPECT_EQ(readFileBytes(sub / "map.cvm"), "old");
    EXPECT_EQ(folderEntries(sub), std::vector<std::string>{"map.cvm"});
}

TEST_F(SafeFileTest, InputBufferReadsRegularFilesOnly)
{
    writeFileBytes(dir / "a.bin", std::string(100000, 'x') + "end");
    TFileInBuf in;
    ASSERT_TRUE(in.open((dir / "a.bin").string()));
    std::string got(100003, '\0');
    EXPECT_EQ(in.sgetn(&got[0], 100003), 100003);
    EXPECT_EQ(got.substr(100000), "end");
    EXPECT_EQ(in.sgetc(), EOF);

    fs::create_directory(dir / "sub");
    EXPECT_FALSE(in.open((dir / "sub").string()));
    EXPECT_EQ(in.getError(), EISDIR);
    EXPECT_FALSE(in.open((dir / "none").string()));
    EXPECT_EQ(in.getError(), ENOENT);
    EXPECT_FALSE(in.open("/dev/zero"));
    EXPECT_EQ(in.sgetc(), EOF);
}

} // namespace
