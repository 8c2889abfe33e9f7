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

#include <cstddef>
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
    // The cells of one row: a view into its table, valid while the table
    // lives.
    class TRow {
    public:
        std::size_t size() const { return m_count; }
        // Cell c (asserted to exist).
        const char *operator[](std::size_t c) const;

    private:
        friend class TSpreadsheetResource;
        TRow(const char *data, const uint32_t *cells, std::size_t count) : m_data(data), m_cells(cells), m_count(count)
        {
        }
        const char *m_data;
        const uint32_t *m_cells;
        std::size_t m_count;
    };

    TSpreadsheetResource();
    TSpreadsheetResource(const char *name, int32_t size, const char *data);
    ~TSpreadsheetResource() override;

    int GetNumberOfRows() const { return RowStart.empty() ? 0 : static_cast<int>(RowStart.size() - 1); }
    int GetNumberOfColumns(int r) const;
    const char *GetSpreadsheet(int r, int c) const;
    TRow GetRow(int r) const;

private:
    // Cuts data, the table's own copy of the member, in place.
    void cut(char *data, int32_t size);

    // Every cell of the table, row after row, as the offset of its text in
    // the copy; row r's cells are Cells[RowStart[r]] up to Cells[RowStart[r
    // + 1]]. Both hold exactly what the member needs: 4 bytes a cell and 4
    // a row, so a table costs a small multiple of its text, even one of
    // empty rows.
    std::vector<uint32_t> Cells;
    std::vector<uint32_t> RowStart;
    char *Data;
};

#endif
