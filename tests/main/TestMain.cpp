// The main of every test program. It adds one guard to Google Test: when a
// test suite's SetUpTestSuite fails, Google Test marks the suite's tests as
// skipped and the test run would count them as passing; here the program
// stops with a failure instead, before any test of that suite is reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
    return RUN_ALL_TESTS();
}
