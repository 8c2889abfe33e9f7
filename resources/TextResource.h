#ifndef CV_RESOURCES_TEXTRESOURCE_H
#define CV_RESOURCES_TEXTRESOURCE_H

// Text members of the game (CR LF lines, optionally quoted) cut into lines,
// and tables (rows of TAB-separated cells) cut into rows and cells. Both keep
// their own copy of the member's bytes; the strings they hand out point into
// that copy and live as long as the table.
//
// A member whose last line would run past its end (a CR directly followed by
// another CR and no CR after it) is damaged game data: the constructors throw
// TRuntimeError naming the member, instead of reading past the copy.

#include "resource.h"

#include <cstdint>
#include <vector>

class TTextResource : public resource {
public:
    TTextResource();
    TTextResource(const char *name, int32_t size, const char *data);
    ~TTextResource() override;

    int GetNumberOfStrings() const { return static_cast<int>(Text.size()); }
    // Line r (asserted to exist).
    const char *GetText(int r) const;
    const char *operator[](int r) const { return GetText(r); }

    // Line r of a table that may not have been loaded: a null table yields an
    // empty string and a warning on standard error.
    static const char *GetTextOf(const TTextResource *table, int r);

private:
    // Cuts data, the table's own copy of the member, in place.
    void cut(char *data, int32_t size);

    std::vector<char *> Text;
    char *Data;
};

class TSpreadsheetResource : public resource {
public:
    TSpreadsheetResource();
    TSpreadsheetResource(const char *name, int32_t size, const char *data);
    ~TSpreadsheetResource() override;

    int GetNumberOfRows() const { return static_cast<int>(Spreadsheet.size()); }
    int GetNumberOfColumns(int r) const;
    const char *GetSpreadsheet(int r, int c) const;
    const std::vector<char *> &GetRow(int r) const;

private:
    // Cuts data, the table's own copy of the member, in place.
    void cut(char *data, int32_t size);

    std::vector<std::vector<char *>> Spreadsheet;
    char *Data;
};

#endif
