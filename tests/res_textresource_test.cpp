// Cutting text members into lines and tables into rows of cells.
#include "Error.h"
#include "TextResource.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::vector<std::string> linesOf(const std::string &bytes)
{
    TTextResource t("t.txt", static_cast<int32_t>(bytes.size()), bytes.data());
    std::vector<std::string> out;
    for (int i = 0; i < t.GetNumberOfStrings(); ++i)
        out.push_back(t.GetText(i));
    return out;
}

using Row = std::vector<std::string>;

std::vector<Row> rowsOf(const std::string &bytes)
{
    TSpreadsheetResource s("s.txt", static_cast<int32_t>(bytes.size()), bytes.data());
    std::vector<Row> out;
    for (int r = 0; r < s.GetNumberOfRows(); ++r) {
        Row row;
        for (int c = 0; c < s.GetNumberOfColumns(r); ++c)
            row.push_back(s.GetSpreadsheet(r, c));
        EXPECT_EQ(row.size(), s.GetRow(r).size());
        out.push_back(row);
    }
    return out;
}

struct LineCase {
    const char *what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(TextResource, CutsLines)
{
    const LineCase cases[] = {
        {"plain line with trailing tabs", "abc\t\t\r\n", {"abc"}},
        {"quoted line", "\"Hello\"\r\n", {"Hello"}},
        {"tabs after the closing quote are cut first", "\"Hello\"\t\t\r\n", {"Hello"}},
        {"the closing quote goes whatever it is", "\"Hello!\r\n", {"Hello"}},
        {"a run of quotes keeps one", "a\"\"\"\"b\r\n", {"a\"b"}},
        {"a quoted line starting with a doubled quote keeps one", "\"\"x\"\"y\"\r\n", {"\"x\"y"}},
        {"no CR: no lines", "no line end", {}},
        {"text after the last CR LF is ignored", "one\r\ntwo", {"one"}},
        {"empty line", "\r\n", {""}},
        {"several lines", "a\r\nb\r\n\r\nc\r\n", {"a", "b", "", "c"}},
        {"the byte after CR is skipped whatever it is", "a\rXb\r\n", {"a", "b"}},
        {"a trailing CR ends the last line", "a\r\nb\r", {"a", "b"}},
        {"a quoted line of just its opening quote is empty", "\"\r\n", {""}},
        {"a quoted line of only tabs is empty", "\"\t\t\r\n", {""}},
        {"tabs inside a line stay", "a\tb\r\n", {"a\tb"}},
        {"empty member", "", {}},
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(c.lines, linesOf(c.bytes)) << c.what;
}

struct RowCase {
    const char *what;
    std::string bytes;
    std::vector<Row> rows;
};

TEST(SpreadsheetResource, CutsRowsAndCells)
{
    const RowCase cases[] = {
        {"trailing tabs make empty cells", "abc\t\t\r\n", {{"abc", "", ""}}},
        {"rows may differ in length", "a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"quoted cell loses its quotes", "\"x y\"\tz\r\n", {{"x y", "z"}}},
        {"quote runs collapse", "a\"\"b\t\"\"\"\"\r\n", {{"a\"b", "\""}}},
        {"a TAB inside quotes splits the cell", "\"ab\tcd\"\r\n", {{"a", "cd\""}}},
        {"a quoted cell of just its quote is empty", "\"\r\n", {{""}}},
        {"no CR: no rows", "a\tb", {}},
        {"an empty row has one empty cell", "\r\n", {{""}}},
        {"a trailing CR ends the last row", "a\r\nb\tc\r", {{"a"}, {"b", "c"}}},
    };
    for (const RowCase &c : cases)
        EXPECT_EQ(c.rows, rowsOf(c.bytes)) << c.what;
}

TEST(TextResource, KeepsItsOwnCopy)
{
    std::string bytes = "first\r\nsecond\r\n";
    TTextResource t("own.txt", static_cast<int32_t>(bytes.size()), bytes.data());
    bytes.assign(bytes.size(), 'X');
    EXPECT_STREQ("first", t[0]);
    EXPECT_STREQ("second", t[1]);
    EXPECT_STREQ("own.txt", t.get_Name());
    EXPECT_EQ(rtText, t.get_resType());
}

TEST(TextResource, DefaultTablesAreUnnamedAndEmpty)
{
    TTextResource t;
    TSpreadsheetResource s;
    EXPECT_EQ(0, t.GetNumberOfStrings());
    EXPECT_EQ(0, s.GetNumberOfRows());
    EXPECT_EQ(-1, t.GetReferenceCount());
    EXPECT_EQ(rtNone, s.get_resType());
}

// A CR directly followed by another CR swallows the second CR as the LF; the
// line after it then has no end within the member. Such a member is refused
// with an error naming it, never read past its end.
TEST(TextResource, RefusesALineThatRunsPastTheEnd)
{
    const char *damaged[] = {"abc\r\rdef", "abc\r\r", "\"abc\r\r\"def", "a\r\n\r\rtail"};
    for (const char *d : damaged) {
        const std::string bytes(d);
        try {
            TTextResource t("broken.txt", static_cast<int32_t>(bytes.size()), bytes.data());
            ADD_FAILURE() << "accepted " << d;
        } catch (const TRuntimeError &e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("\"broken.txt\"")) << e.what();
            EXPECT_NE(std::string::npos, std::string(e.what()).find("File: \"TextResource\"")) << e.what();
        }
        EXPECT_THROW(TSpreadsheetResource("broken.txt", static_cast<int32_t>(bytes.size()), bytes.data()),
                     TRuntimeError)
            << d;
    }
}

TEST(TextResource, NullTableYieldsEmptyText)
{
    testing::internal::CaptureStderr();
    EXPECT_STREQ("", TTextResource::GetTextOf(nullptr, 7));
    // One warning in the layout of glib's default handler: a blank line, the
    // program and process, the level, the message and a line end.
    const std::string expected = "\n** (" + std::string(program_invocation_short_name) + ":" +
                                 std::to_string(getpid()) +
                                 "): WARNING **: Attempting to access text #7, but that text has not yet been loaded.\n";
    EXPECT_EQ(expected, testing::internal::GetCapturedStderr());
    const std::string bytes = "x\r\n";
    TTextResource t("x.txt", 3, bytes.data());
    EXPECT_STREQ("x", TTextResource::GetTextOf(&t, 0));
}

TEST(TextResourceDeathTest, IndexOutOfRangeStops)
{
    const std::string bytes = "a\tb\r\nc\r\n";
    TTextResource t("t.txt", static_cast<int32_t>(bytes.size()), bytes.data());
    TSpreadsheetResource s("s.txt", static_cast<int32_t>(bytes.size()), bytes.data());
    EXPECT_DEATH(t.GetText(t.GetNumberOfStrings()), "\\( r >= 0 \\) && \\( r < Text.size\\(\\) \\)");
    EXPECT_DEATH(t.GetText(-1), "r >= 0");
    EXPECT_DEATH(s.GetSpreadsheet(0, 2), "\\( c >= 0 \\) && \\( c < Spreadsheet\\[r\\]->size\\(\\) \\)");
    EXPECT_DEATH(s.GetSpreadsheet(1, -1), "\\( c >= 0 \\) && \\( c < Spreadsheet\\[r\\]->size\\(\\) \\)");
    EXPECT_DEATH(s.GetNumberOfColumns(2), "r < Spreadsheet.size\\(\\)");
    EXPECT_DEATH(s.GetRow(-1), "r >= 0");
}

} // namespace
