#include "Assert.h"
#include "Error.h"

#include <gtest/gtest.h>

TEST(Error, MessageWithSourcePosition)
{
    TAllocationFailure e("GzBuf", 438);
    EXPECT_STREQ("Allocation failure.\n\nFile: \"GzBuf\"\nLine: 438", e.what());
    TRuntimeError plain("just this");
    EXPECT_STREQ("just this", plain.what());
    EXPECT_STREQ("m\n\nFile: \"File\"\nLine: 7", TRuntimeError("File", 7u, std::string("m")).what());
}

TEST(Error, CaughtThroughItsBases)
{
    EXPECT_THROW(throw TAllocationFailure("x", 1), TRuntimeError);
    EXPECT_THROW(throw TAllocationFailure("x", 1), std::runtime_error);
    EXPECT_THROW(throw TAllocationFailure("x", 1), std::exception);
    EXPECT_THROW(throw TAllocationFailure("x", 1), TDebugBreak);
}

TEST(AssertDeathTest, NamesExpressionFileLineAndFunction)
{
    int two = 2;
    EXPECT_DEATH(CV_ASSERT(two == 3), "Assertion failed: two == 3\nFile: \".*core_error_test.cpp\"\nLine: [0-9]+\nFunction: .*TestBody");
}
