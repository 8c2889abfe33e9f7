#include "TextResource.h"

#include "Assert.h"
#include "Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <unistd.h>

namespace {

const char CR = 13;
const char TAB = 9;
const char QUOTE = '"';

// The source name and lines under which a damaged member is reported: the
// check for an unquoted and for a quoted line (or cell).
const char *const kSourceFile = "TextResource";
const unsigned int kUnquotedCheckLine = 87;
const unsigned int kQuotedCheckLine = 107;

[[noreturn]] void throwRunsPastEnd(const char *name, bool quoted)
{
    std::string message = "The text member \"";
    message += name ? name : "";
    message += "\" is damaged: a line runs past its end (dd - Data < size).";
    throw TRuntimeError(kSourceFile, quoted ? kQuotedCheckLine : kUnquotedCheckLine, message);
}

// Every run of double quotes in the NUL-terminated text becomes one quote.
void collapseQuotes(char *text)
{
    char *src = text;
    char *dst = text;
    while (*src) {
        const char c = *src++;
        *dst++ = c;
        if (c == QUOTE)
            while (*src == QUOTE)
                ++src;
    }
    *dst = 0;
}

int32_t countCRs(const char *data, int32_t size)
{
    int32_t n = 0;
    for (int32_t i = 0; i < size; ++i)
        if (data[i] == CR)
            ++n;
    return n;
}

char *copyData(const char *data, int32_t size)
{
    if (size < 0 || (size > 0 && !data))
        return nullptr;
    char *copy = new (std::nothrow) char[size > 0 ? size : 1];
    if (copy && size > 0)
        std::memcpy(copy, data, static_cast<size_t>(size));
    return copy;
}

// A copy of the member's bytes, cut by cut(copy); the copy is freed when
// cut throws (a damaged member).
template <class Cut>
char *copyAndCut(const char *data, int32_t size, Cut cut)
{
    std::unique_ptr<char[]> copy(copyData(data, size));
    if (copy)
        cut(copy.get());
    return copy.release();
}

// Calls cutLine(pos, cr) for each of the member's lines in order: pos is
// where the line starts, cr where its CR stands. The byte after each CR is
// its LF, whatever it is. lines is the member's count of CRs; a line that
// finds no CR before the end runs past it, and the member is damaged.
template <class CutLine>
void forEachLine(const char *data, int32_t size, int32_t lines, const char *name, CutLine cutLine)
{
    int32_t pos = 0;  // may pass size after a trailing CR
    for (int32_t line = 0; line < lines; ++line) {
        int32_t cr = pos;
        while (cr < size && data[cr] != CR)
            ++cr;
        if (cr >= size)
            throwRunsPastEnd(name, pos < size && data[pos] == QUOTE);
        cutLine(pos, cr);
        pos = cr + 2;
    }
}

} // namespace

// ---------------------------------------------------------------- lines

TTextResource::TTextResource() : resource(nullptr, rtNone), Data(nullptr) {}

TTextResource::TTextResource(const char *name, int32_t size, const char *data)
    : resource(name, rtText), Data(copyAndCut(data, size, [this, size](char *copy) { cut(copy, size); }))
{
}

TTextResource::~TTextResource()
{
    delete[] Data;
}

void TTextResource::cut(char *data, int32_t size)
{
    const int32_t lines = countCRs(data, size);
    Text.reserve(static_cast<size_t>(lines));
    forEachLine(data, size, lines, get_Name(), [&](int32_t pos, int32_t cr) {
        const bool quoted = data[pos] == QUOTE;  // pos <= cr < size
        const int32_t start = quoted ? pos + 1 : pos;
        int32_t end = cr;
        while (end > start && data[end - 1] == TAB)
            --end;
        // The closing quote goes whatever it is; a line holding only its
        // opening quote is empty.
        if (quoted && end > start)
            --end;
        data[end] = 0;
        collapseQuotes(data + start);
        Text.push_back(data + start);
    });
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
const char *TTextResource::GetText(int r) const
{
    CV_ASSERT(( r >= 0 ) && ( r < Text.size() ));
    return Text[static_cast<size_t>(r)];
}
#pragma GCC diagnostic pop

const char *TTextResource::GetTextOf(const TTextResource *table, int r)
{
    if (!table) {
        // The resource layer links no glib, so this warning cannot go through
        // g_log. It is written to standard error in the layout of glib's
        // default handler for a warning without a log domain (a blank line,
        // "** (program:pid): WARNING **: " and the message), so that it reads
        // like, and is found by the same searches as, the front end's own
        // warnings.
        std::fprintf(stderr,
                     "\n** (%s:%ld): WARNING **: Attempting to access text #%d, but that text has not yet been "
                     "loaded.\n",
                     program_invocation_short_name, static_cast<long>(getpid()), r);
        return "";
    }
    return table->GetText(r);
}

// ---------------------------------------------------------------- cells

TSpreadsheetResource::TSpreadsheetResource() : resource(nullptr, rtNone), Data(nullptr) {}

TSpreadsheetResource::TSpreadsheetResource(const char *name, int32_t size, const char *data)
    : resource(name, rtText), Data(copyAndCut(data, size, [this, size](char *copy) { cut(copy, size); }))
{
}

TSpreadsheetResource::~TSpreadsheetResource()
{
    delete[] Data;
}

void TSpreadsheetResource::cut(char *data, int32_t size)
{
    // One pass counts the rows and the cells (the TABs before the last CR,
    // and one more per row), so both arrays are allocated once at their
    // size. Text after the last CR is no row of the table.
    int32_t rows = 0, cells = 0, tabs = 0;
    for (int32_t i = 0; i < size; ++i) {
        if (data[i] == TAB) {
            ++tabs;
        } else if (data[i] == CR) {
            ++rows;
            cells += tabs + 1;
            tabs = 0;
        }
    }
    RowStart.reserve(static_cast<size_t>(rows) + 1);
    Cells.reserve(static_cast<size_t>(cells));
    RowStart.push_back(0);
    forEachLine(data, size, rows, get_Name(), [&](int32_t pos, int32_t cr) {
        int32_t cell = pos;
        for (;;) {
            const bool quoted = cell < cr && data[cell] == QUOTE;
            const int32_t start = quoted ? cell + 1 : cell;
            int32_t delim = start;
            while (delim < cr && data[delim] != TAB)
                ++delim;
            if (quoted && delim > start)
                data[delim - 1] = 0;
            const bool last = delim == cr;
            data[delim] = 0;
            collapseQuotes(data + start);
            Cells.push_back(static_cast<uint32_t>(start));
            if (last)
                break;
            cell = delim + 1;
        }
        RowStart.push_back(static_cast<uint32_t>(Cells.size()));
    });
}

// The row check, in the terms of the table: one list of rows.
const char *const kRowCheck = "( r >= 0 ) && ( r < Spreadsheet.size() )";

int TSpreadsheetResource::GetNumberOfColumns(int r) const
{
    CV_ASSERT_TEXT(( r >= 0 ) && ( r < GetNumberOfRows() ), kRowCheck);
    return static_cast<int>(RowStart[static_cast<size_t>(r) + 1] - RowStart[static_cast<size_t>(r)]);
}

const char *TSpreadsheetResource::GetSpreadsheet(int r, int c) const
{
    CV_ASSERT_TEXT(( r >= 0 ) && ( r < GetNumberOfRows() ), kRowCheck);
    CV_ASSERT_TEXT(( c >= 0 ) && ( c < GetNumberOfColumns(r) ), "( c >= 0 ) && ( c < Spreadsheet[r]->size() )");
    return Data + Cells[RowStart[static_cast<size_t>(r)] + static_cast<size_t>(c)];
}

TSpreadsheetResource::TRow TSpreadsheetResource::GetRow(int r) const
{
    CV_ASSERT_TEXT(( r >= 0 ) && ( r < GetNumberOfRows() ), kRowCheck);
    const uint32_t first = RowStart[static_cast<size_t>(r)];
    return TRow(Data, Cells.data() + first, RowStart[static_cast<size_t>(r) + 1] - first);
}

const char *TSpreadsheetResource::TRow::operator[](std::size_t c) const
{
    CV_ASSERT_TEXT(c < m_count, "( c >= 0 ) && ( c < Spreadsheet[r]->size() )");
    return m_data + m_cells[c];
}
