#include "TextResource.h"

#include "Assert.h"
#include "Error.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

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

} // namespace

// ---------------------------------------------------------------- lines

TTextResource::TTextResource() : resource(nullptr, rtNone), Data(nullptr) {}

TTextResource::TTextResource(const char *name, int32_t size, const char *data)
    : resource(name, rtText), Data(copyData(data, size))
{
    if (!Data)
        return;
    try {
        cut(size);
    } catch (...) {
        delete[] Data;
        throw;
    }
}

TTextResource::~TTextResource()
{
    delete[] Data;
}

void TTextResource::cut(int32_t size)
{
    const int32_t lines = countCRs(Data, size);
    Text.reserve(static_cast<size_t>(lines));
    int32_t pos = 0;  // start of the current line; may pass size after a trailing CR
    for (int32_t line = 0; line < lines; ++line) {
        const bool quoted = pos < size && Data[pos] == QUOTE;
        const int32_t start = quoted ? pos + 1 : pos;
        int32_t cr = start;
        while (cr < size && Data[cr] != CR)
            ++cr;
        if (cr >= size)
            throwRunsPastEnd(get_Name(), quoted);
        int32_t end = cr;
        while (end > start && Data[end - 1] == TAB)
            --end;
        // The closing quote goes whatever it is; a line holding only its
        // opening quote is empty.
        if (quoted && end > start)
            --end;
        Data[end] = 0;
        collapseQuotes(Data + start);
        Text.push_back(Data + start);
        pos = cr + 2;  // the byte after the CR is the LF, whatever it is
    }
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
        std::fprintf(stderr, "** WARNING **: Attempting to access text #%d, but that text has not yet been loaded.\n", r);
        return "";
    }
    return table->GetText(r);
}

// ---------------------------------------------------------------- cells

TSpreadsheetResource::TSpreadsheetResource() : resource(nullptr, rtNone), Data(nullptr) {}

TSpreadsheetResource::TSpreadsheetResource(const char *name, int32_t size, const char *data)
    : resource(name, rtText), Data(copyData(data, size))
{
    if (!Data)
        return;
    try {
        cut(size);
    } catch (...) {
        delete[] Data;
        throw;
    }
}

TSpreadsheetResource::~TSpreadsheetResource()
{
    delete[] Data;
}

void TSpreadsheetResource::cut(int32_t size)
{
    const int32_t rows = countCRs(Data, size);
    Spreadsheet.reserve(static_cast<size_t>(rows));
    int32_t pos = 0;
    for (int32_t row = 0; row < rows; ++row) {
        // The row ends at its CR; without one the row would run past the end.
        int32_t cr = pos;
        size_t tabs = 0;
        while (cr < size && Data[cr] != CR) {
            if (Data[cr] == TAB)
                ++tabs;
            ++cr;
        }
        if (cr >= size)
            throwRunsPastEnd(get_Name(), pos < size && Data[pos] == QUOTE);
        std::vector<char *> cells;
        cells.reserve(tabs + 1);
        int32_t cell = pos;
        for (size_t c = 0; c <= tabs; ++c) {
            const bool quoted = cell < cr && Data[cell] == QUOTE;
            const int32_t start = quoted ? cell + 1 : cell;
            int32_t delim = start;
            while (delim < cr && Data[delim] != TAB)
                ++delim;
            if (quoted && delim > start)
                Data[delim - 1] = 0;
            Data[delim] = 0;
            collapseQuotes(Data + start);
            cells.push_back(Data + start);
            cell = delim + 1;
        }
        Spreadsheet.push_back(std::move(cells));
        pos = cr + 2;
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
int TSpreadsheetResource::GetNumberOfColumns(int r) const
{
    CV_ASSERT(( r >= 0 ) && ( r < Spreadsheet.size() ));
    return static_cast<int>(Spreadsheet[static_cast<size_t>(r)].size());
}

const char *TSpreadsheetResource::GetSpreadsheet(int r, int c) const
{
    CV_ASSERT(( r >= 0 ) && ( r < Spreadsheet.size() ));
    CV_ASSERT(( c >= 0 ) && ( c < Spreadsheet[r].size() ));
    return Spreadsheet[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

const std::vector<char *> &TSpreadsheetResource::GetRow(int r) const
{
    CV_ASSERT(( r >= 0 ) && ( r < Spreadsheet.size() ));
    return Spreadsheet[static_cast<size_t>(r)];
}
#pragma GCC diagnostic pop
