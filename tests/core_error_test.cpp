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

TEST(Error, EveryConstructorFormsItsMessage)
{
    struct Case { TRuntimeError error; const char *expected; };
    const Case cases[] = {
        {TRuntimeError("plain"), "plain"},
        {TRuntimeError(std::string("from a string")), "from a string"},
        {TRuntimeError(""), ""},
        {TRuntimeError("GzBuf", 438u, "Allocation failure."), "Allocation failure.\n\nFile: \"GzBuf\"\nLine: 438"},
        {TRuntimeError("RawStream", 45u, std::string("Input stream read failure.")),
         "Input stream read failure.\n\nFile: \"RawStream\"\nLine: 45"},
        {TRuntimeError("F", 0u, ""), "\n\nFile: \"F\"\nLine: 0"},
        {TRuntimeError("F", 4294967295u, "m"), "m\n\nFile: \"F\"\nLine: 4294967295"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(c.expected, c.error.what());

    // Copies (exceptions are thrown by value) keep the message.
    TRuntimeError original("RefCountingPtr", 75u, TAllocationFailure::_s_kMessage);
    TRuntimeError copy(original);
    EXPECT_STREQ(original.what(), copy.what());
    EXPECT_STREQ("Allocation failure.", TAllocationFailure::_s_kMessage);
}

TEST(AssertDeathTest, ReportsAFixedTextInPlaceOfTheExpression)
{
    int width = -1;
    EXPECT_DEATH(CV_ASSERT_TEXT(width >= 0, "w >= 0"), "Assertion failed: w >= 0\nFile: ");
}
