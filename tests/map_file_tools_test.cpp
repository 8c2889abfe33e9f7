// The map file tools write their files as the editor saves them, through
// the one safe save: a file that is there is replaced only by a complete one
// and keeps its permissions, a link writes the file it points to, a device
// is never replaced, and a write that fails leaves the folder as it was.
// Both programs run as they are run from a shell.

#include "support/ChildProgram.h"
#include "support/FileBytes.h"
#include "support/MapFileStarts.h"
#include "support/TempFolder.h"
#include "support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The largest file a tool may write in the failing runs: its messages fit,
// the maximal map file (about 68 KB) does not.
const long long kSizeLimit = 16 * 1024;

std::string gameFolder()
{
    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    return dir != nullptr && *dir != '\0' ? dir : CV_TEST_GAME_DIR;
}

struct TTool {
    const char *name;
    // The command line that writes out; in is the map file the resave reads.
    std::vector<std::string> (*command)(const fs::path &in, const fs::path &out);
};

const TTool kTools[] = {
    {"corvanth-cvm-write",
     [](const fs::path &, const fs::path &out) -> std::vector<std::string> {
         return {CV_CVM_WRITE_PROGRAM, gameFolder(), out.string(), "3"};
     }},
    {"corvanth-cvm-resave",
     [](const fs::path &in, const fs::path &out) -> std::vector<std::string> {
         return {CV_CVM_RESAVE_PROGRAM, gameFolder(), in.string(), out.string()};
     }},
};

mode_t modeOf(const fs::path &p)
{
    struct stat st;
    EXPECT_EQ(0, stat(p.c_str(), &st)) << p;
    return st.st_mode & 07777;
}

std::vector<std::string> entries(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class MapFileToolsTest : public TTempFolderTest {
protected:
    MapFileToolsTest() : TTempFolderTest("cv-cvmtools") {}

    void SetUp() override
    {
        TTempFolderTest::SetUp();
        // The maximal map of seed 3: what the write tool writes, the resave
        // reads, and both write again byte for byte.
        in = dir / "in.cvm";
        const TProgramRun made = run(kTools[0], in);
        ASSERT_TRUE(made.exited && made.status == 0) << made.err;
        expected = readFileBytes(in);
        ASSERT_GT(static_cast<long long>(expected.size()), 2 * kSizeLimit);
    }

    TProgramRun run(const TTool &tool, const fs::path &out, int umask = -1, long long maxFileSize = -1)
    {
        TProgramSpec spec;
        spec.args = tool.command(in, out);
        spec.umask = umask;
        spec.maxFileSize = maxFileSize;
        spec.timeoutMs = 120000;
        return runChildProgram(spec);
    }

    fs::path in;
    std::string expected;
};

TEST_F(MapFileToolsTest, ANewFileFollowsTheUmaskAndAFileThatIsThereKeepsItsMode)
{
    for (const TTool &tool : kTools) {
        SCOPED_TRACE(tool.name);
        const fs::path fresh = dir / "new.cvm", old = dir / "old.cvm";
        writeFileBytes(old, "the old map");
        ASSERT_EQ(0, chmod(old.c_str(), 0604));

        TProgramRun r = run(tool, fresh, 027);
        ASSERT_TRUE(r.exited && r.status == 0) << r.err;
        EXPECT_EQ(0640u, modeOf(fresh));
        EXPECT_EQ(expected, readFileBytes(fresh));

        r = run(tool, old, 022);
        ASSERT_TRUE(r.exited && r.status == 0) << r.err;
        EXPECT_EQ(0604u, modeOf(old));
        EXPECT_EQ(expected, readFileBytes(old));

        // No temporary file stays behind.
        EXPECT_EQ((std::vector<std::string>{"in.cvm", "new.cvm", "old.cvm"}), entries(dir));
        fs::remove(fresh);
        fs::remove(old);
    }
}

TEST_F(MapFileToolsTest, ALinkWritesTheFileItPointsTo)
{
    fs::create_directory(dir / "real");
    const fs::path target = dir / "real" / "map.cvm", link = dir / "link.cvm";
    fs::create_symlink(target, link);
    for (const TTool &tool : kTools) {
        SCOPED_TRACE(tool.name);
        writeFileBytes(target, "the old map");
        const TProgramRun r = run(tool, link);
        ASSERT_TRUE(r.exited && r.status == 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(target, fs::read_symlink(link));
        EXPECT_EQ(expected, readFileBytes(target));
        EXPECT_EQ((std::vector<std::string>{"map.cvm"}), entries(dir / "real"));
    }
}

// Never run against /dev/null itself: a tool that replaced what it is given
// would replace the system's device. A node of our own (where we may make
// one) and a link to the device stand in for it.
TEST_F(MapFileToolsTest, ADeviceIsRefusedAndStaysADevice)
{
    const fs::path node = dir / "null", link = dir / "null-link";
    const bool bNode = mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!bNode)
        std::printf("no device node of our own (%s): only the link is tried\n", std::strerror(errno));
    fs::create_symlink("/dev/null", link);
    const std::vector<std::string> before = entries(dir);
    for (const TTool &tool : kTools) {
        for (const fs::path &out : {node, link}) {
            if (out == node && !bNode)
                continue;
            SCOPED_TRACE(std::string(tool.name) + " " + out.filename().string());
            const TProgramRun r = run(tool, out);
            EXPECT_TRUE(r.exited);
            EXPECT_EQ(1, r.status);
            EXPECT_NE(std::string::npos, r.err.find("\"" + out.string() + "\"")) << r.err;
            EXPECT_NE(std::string::npos, r.err.find("not a regular file")) << r.err;
            EXPECT_TRUE(fs::is_character_file(out));
            EXPECT_EQ(before, entries(dir));
        }
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::path("/dev/null"), fs::read_symlink(link));
}

TEST_F(MapFileToolsTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    const fs::path out = dir / "map.cvm";
    for (const TTool &tool : kTools) {
        SCOPED_TRACE(tool.name);
        writeFileBytes(out, "the old map");
        // The file may not grow beyond the limit: a write past it fails
        // (EFBIG), as on a full disk.
        const TProgramRun r = run(tool, out, -1, kSizeLimit);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(1, r.status);
        EXPECT_NE(std::string::npos, r.err.find("\"" + out.string() + "\": cannot ")) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(std::strerror(EFBIG))) << r.err;
        EXPECT_EQ("the old map", readFileBytes(out));
        EXPECT_EQ((std::vector<std::string>{"in.cvm", "map.cvm"}), entries(dir));
    }
}

// The resave reads every member its save needs before it reads the map: a
// game folder whose map template table is cut is refused by the member and
// line whatever the input holds, a map or not, and nothing is written.
TEST_F(MapFileToolsTest, ACutMapTemplateTableIsRefusedBeforeTheMapIsRead)
{
    const fs::path game = dir / "game";
    std::string error;
    ASSERT_TRUE(gamegen::writeGameFolder(
        damagedGameFolder([](gamegen::GameFolder &f) { cutBitmapMember(f, "objtmplt.txt"); }), game.string(), &error))
        << error;
    const fs::path notAMap = dir / "notamap.cvm", out = dir / "out.cvm";
    writeFileBytes(notAMap, "no map here");
    for (const fs::path &input : {in, notAMap}) {
        SCOPED_TRACE(input.string());
        TProgramSpec spec;
        spec.args = {CV_CVM_RESAVE_PROGRAM, game.string(), input.string(), out.string()};
        const TProgramRun r = runChildProgram(spec);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(0u, r.err.find("\"objtmplt.txt\" line 0: the count")) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A mask member that the sprite archive lists but cannot read (its entry
// claims a byte more than it holds, running into the next member) is
// damage: the resave stops at start-up naming it and the table line that
// names its image, once and without a source file and line. A mask member
// that is missing lets it start (the image stands in with "default.msk"),
// but the maximal map has objects that the stand-in would put wholly
// outside the map: the map is refused naming the member rather than written
// back without them; with "default.msk" missing as well the refusal says
// so, and never speaks of its footprint. Nothing is written either way.
// A missing mask member under objects that the stand-in keeps inside the
// map lets the map be resaved: its templates keep the blocking cells and
// entrances they were read with, so the file written is the one read, byte
// for byte, with "default.msk" there or missing too.
TEST_F(MapFileToolsTest, AMaskMemberThatCannotBeReadOrIsMissingLosesNoObject)
{
    struct Case {
        const char *what;
        std::function<void(gamegen::GameFolder &)> damage;
        std::function<void(const fs::path &sprites)> claim;
        std::vector<std::string> said; // none: resaved as it was
        std::vector<std::string> unsaid;
    };
    const std::string advice =
        ". Use the game folder the map was made with, or restore the member in data/cvsprite.lod.\n";
    const Case cases[] = {
        {"a mask entry claiming 15 bytes of 14", [](gamegen::GameFolder &) {},
         [](const fs::path &sprites) { claimMemberSize(sprites, "avbogpl.msk", 15); },
         {"\"objects.txt\" line ",
          ": The mask member \"avbogpl.msk\" is damaged: the sprite archive cannot read it.\n"},
         {"File: "}},
        {"a missing mask member", [](gamegen::GameFolder &f) { removeSpriteMember(f, "avgen401.msk"); },
         [](const fs::path &) {},
         {"The map cannot be opened with this game folder: ", "no mask member \"avgen401.msk\" (2 objects",
          "on the surface), and with the footprint of \"default.msk\" standing in these objects would lie wholly "
          "outside the map and be lost",
          advice},
         {}},
        {"a missing mask member and a missing \"default.msk\"",
         [](gamegen::GameFolder &f) {
             removeSpriteMember(f, "avgen401.msk");
             removeSpriteMember(f, "default.msk");
         },
         [](const fs::path &) {},
         {"The map cannot be opened with this game folder: ", "no mask member \"avgen401.msk\" (2 objects",
          "on the surface), and \"default.msk\" is missing as well: with no footprint, these objects would count "
          "as lying wholly outside the map and be lost",
          advice},
         {"standing in"}},
        {"missing town and bog pool mask members",
         [](gamegen::GameFolder &f) {
             removeSpriteMember(f, "avtownrn.msk");
             removeSpriteMember(f, "avbogpl.msk");
         },
         [](const fs::path &) {}, {}, {}},
        {"missing town and bog pool mask members and a missing \"default.msk\"",
         [](gamegen::GameFolder &f) {
             removeSpriteMember(f, "avtownrn.msk");
             removeSpriteMember(f, "avbogpl.msk");
             removeSpriteMember(f, "default.msk");
         },
         [](const fs::path &) {}, {}, {}},
    };
    const fs::path out = dir / "out.cvm";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path game = dir / "game";
        std::string error;
        ASSERT_TRUE(gamegen::writeGameFolder(damagedGameFolder(c.damage), game.string(), &error)) << error;
        c.claim(game / "data" / "cvsprite.lod");
        TProgramSpec spec;
        spec.args = {CV_CVM_RESAVE_PROGRAM, game.string(), in.string(), out.string()};
        spec.timeoutMs = 120000;
        const TProgramRun r = runChildProgram(spec);
        EXPECT_TRUE(r.exited);
        if (c.said.empty()) {
            EXPECT_EQ(0, r.status) << r.err;
            // Not EXPECT_EQ: a difference would print two maps of 68 KB.
            EXPECT_TRUE(readFileBytes(out) == expected) << "the resaved map differs from the map read";
            fs::remove(out);
            fs::remove_all(game);
            continue;
        }
        EXPECT_EQ(1, r.status);
        std::string::size_type at = 0;
        for (const std::string &s : c.said) {
            at = r.err.find(s, at);
            EXPECT_NE(at, std::string::npos) << s << "\n" << r.err;
        }
        // The last of what is said ends the message.
        EXPECT_EQ(at + c.said.back().size(), r.err.size()) << r.err;
        for (const std::string &s : c.unsaid)
            EXPECT_EQ(r.err.find(s), std::string::npos) << s << "\n" << r.err;
        EXPECT_FALSE(fs::exists(out));
        fs::remove_all(game);
    }
}

// The resave refuses a file by its start as the editor does: a file that is
// no map file says so, a map of another format version names the version;
// either way it names the file and writes nothing.
TEST(MapFileToolsReading, RefusedFilesSayWhatTheyAre)
{
    const TTempFolder dir("cv-cvmtools");
    const fs::path in = dir.path() / "in.cvm", out = dir.path() / "out.cvm";
    for (const TRefusedMapFile &f : refusedMapFiles()) {
        SCOPED_TRACE(f.what);
        writeFileBytes(in, f.bytes);
        TProgramSpec spec;
        spec.args = {CV_CVM_RESAVE_PROGRAM, gameFolder(), in.string(), out.string()};
        const TProgramRun r = runChildProgram(spec);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(1, r.status);
        const std::string expected = f.bNotAMap ? "\"" + in.string() + "\" is not a map file.\n"
                                                : "\"" + in.string() + "\" has format version " +
                                                      std::to_string(f.version) + ", not 14.\n";
        EXPECT_EQ(expected, r.err);
        EXPECT_EQ((std::vector<std::string>{"in.cvm"}), entries(dir.path()));
    }
}

// An input that cannot be read as a file is refused with the file named and
// what it is, never with a library's words; nothing is written.
TEST(MapFileToolsReading, AnInputThatIsNoFileIsNamed)
{
    const TTempFolder dir("cv-cvmtools");
    const fs::path folder = dir.path() / "maps.cvm", missing = dir.path() / "gone.cvm";
    fs::create_directory(folder);
    const fs::path out = dir.path() / "out.cvm";
    const struct {
        fs::path in;
        std::string err;
    } cases[] = {
        {folder, "\"" + folder.string() + "\" is a folder, not a map file.\n"},
        {missing, "Cannot open \"" + missing.string() + "\": " + std::strerror(ENOENT) + ".\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.string());
        TProgramSpec spec;
        spec.args = {CV_CVM_RESAVE_PROGRAM, gameFolder(), c.in.string(), out.string()};
        const TProgramRun r = runChildProgram(spec);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ((std::vector<std::string>{"maps.cvm"}), entries(dir.path()));
    }
}

} // namespace
