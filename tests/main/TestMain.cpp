// The main of every test program. It adds two guards to Google Test:
// - when a test suite's SetUpTestSuite fails, Google Test marks the suite's
//   tests as skipped and the test run would count them as passing; here the
//   program stops with a failure instead, before any test of that suite is
//   reported;
// - a run whose filter selects no test passes in Google Test; here it fails,
//   so that a test entry whose filter names no test (a misspelt name, a test
//   renamed) cannot pass without running anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class SuiteSetUpGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        const ::testing::TestSuite *suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite != nullptr && suite->ad_hoc_test_result().Failed()) {
            std::fprintf(stdout, "\nFAILED: the set-up of test suite %s failed; %s cannot run.\n",
                         suite->name(), info.name());
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpGuard);
    int status = RUN_ALL_TESTS();
    if (status == 0 && !GTEST_FLAG_GET(list_tests) && ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::string filter = GTEST_FLAG_GET(filter);
        std::fprintf(stdout, "\nFAILED: no test ran: the filter \"%s\" selects none of this program's tests.\n",
                     filter.c_str());
        std::fflush(stdout);
        return 1;
    }
    return status;
}
