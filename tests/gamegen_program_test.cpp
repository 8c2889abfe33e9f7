// The generator program as a shell runs it: by default it says in one line
// what it wrote and where; --verbose adds the table of every archive
// member; a wrong command line gets the usage and status 2.

#include "support/ChildProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

size_t countLines(const std::string &s)
{
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

TProgramRun runGenerator(std::initializer_list<std::string> args)
{
    TProgramSpec spec;
    spec.args.push_back(CV_GAMEGEN_PROGRAM);
    spec.args.insert(spec.args.end(), args);
    spec.timeoutMs = 120000;
    return runChildProgram(spec);
}

class GameGenProgramTest : public TTempFolderTest {
protected:
    GameGenProgramTest() : TTempFolderTest("cv-gamegen-program") {}
};

TEST_F(GameGenProgramTest, SaysOneLineUnlessAskedForTheMemberTable)
{
    const std::string quiet = (dir / "quiet").string(), verbose = (dir / "verbose").string();
    const TProgramRun q = runGenerator({quiet});
    ASSERT_TRUE(q.exited && q.status == 0) << q.err;
    EXPECT_EQ(1u, countLines(q.out)) << q.out.substr(0, 2000);
    EXPECT_NE(std::string::npos, q.out.find(quiet)) << q.out;
    EXPECT_EQ("", q.err);
    EXPECT_TRUE(std::filesystem::is_regular_file(quiet + "/data/cvsprite.lod"));
    EXPECT_TRUE(std::filesystem::is_regular_file(quiet + "/data/cvbitmap.lod"));
    EXPECT_TRUE(std::filesystem::is_regular_file(quiet + "/corvanth"));

    const TProgramRun v = runGenerator({"--verbose", verbose});
    ASSERT_TRUE(v.exited && v.status == 0) << v.err;
    EXPECT_GT(countLines(v.out), 500u);
    EXPECT_NE(std::string::npos, v.out.find(verbose + "/data/cvsprite.lod: ")) << v.out.substr(0, 2000);
    EXPECT_NE(std::string::npos, v.out.find("avccast0.def"));
    // Both end on the summary line.
    EXPECT_EQ(0u, q.out.rfind("Wrote the demo game folder " + quiet + " (", 0)) << q.out;
    const std::string last = v.out.substr(v.out.rfind('\n', v.out.size() - 2) + 1);
    EXPECT_EQ(0u, last.rfind("Wrote the demo game folder " + verbose + " (", 0)) << last;
}

TEST_F(GameGenProgramTest, AWrongCommandLineGetsTheUsage)
{
    for (const auto &args : {std::vector<std::string>{}, std::vector<std::string>{"--verbose"},
                             std::vector<std::string>{"--loud", (dir / "x").string()},
                             std::vector<std::string>{(dir / "a").string(), (dir / "b").string()}}) {
        TProgramSpec spec;
        spec.args.push_back(CV_GAMEGEN_PROGRAM);
        spec.args.insert(spec.args.end(), args.begin(), args.end());
        spec.workDir = dir.string(); // whatever it wrongly writes lands here
        spec.timeoutMs = 120000;
        const TProgramRun r = runChildProgram(spec);
        EXPECT_TRUE(r.exited && r.status == 2) << r.status;
        EXPECT_NE(std::string::npos, r.err.find("usage: ")) << r.err;
        EXPECT_EQ("", r.out);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

} // namespace
