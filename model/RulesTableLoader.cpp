#include "RulesTableLoader.h"

#include "Error.h"
#include "ResourceManager.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace cvrules {

TResourcePtr<TTextResource> fetchText(const char *member, const char *srcFile, unsigned int line)
{
    TResourcePtr<TTextResource> p(ResourceManager::GetText(member));
    if (!p.get())
        throw TRuntimeError(srcFile, line, std::string("Unable to load \"") + member + "\".");
    return p;
}

TResourcePtr<TSpreadsheetResource> fetchSpreadsheet(const char *member, int minRows, const char *srcFile,
                                                    unsigned int line)
{
    TResourcePtr<TSpreadsheetResource> p(ResourceManager::GetSpreadsheet(member));
    if (!p.get())
        throw TRuntimeError(srcFile, line, std::string("Unable to load \"") + member + "\".");
    requireRows(*p, minRows, member, srcFile);
    return p;
}

void requireRows(const TSpreadsheetResource &sheet, int minRows, const char *member, const char *srcFile)
{
    if (sheet.GetNumberOfRows() < minRows)
        throw TRuntimeError(srcFile, 0,
                            std::string("\"") + member + "\" has " + std::to_string(sheet.GetNumberOfRows()) +
                                " rows; at least " + std::to_string(minRows) + " are needed.");
}

TSpreadsheetResource::TRow requireRow(const TSpreadsheetResource &sheet, int r, int minCells, const char *member,
                                      const char *srcFile)
{
    const TSpreadsheetResource::TRow row = sheet.GetRow(r);
    if (static_cast<int>(row.size()) < minCells)
        throw TRuntimeError(srcFile, 0,
                            std::string("\"") + member + "\" row " + std::to_string(r) + " has " +
                                std::to_string(row.size()) + " cells; at least " + std::to_string(minCells) +
                                " are needed.");
    return row;
}

std::unique_ptr<char[]> copyStrings(const std::vector<const char *> &in, std::vector<const char *> *out,
                                    const char *srcFile, unsigned int line)
{
    std::size_t total = 0;
    for (const char *s : in)
        total += std::strlen(s) + 1;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[total ? total : 1]);
    if (!buf)
        throw TAllocationFailure(srcFile, line);
    out->clear();
    char *p = buf.get();
    for (const char *s : in) {
        std::size_t n = std::strlen(s) + 1;
        std::memcpy(p, s, n);
        out->push_back(p);
        p += n;
    }
    return buf;
}

std::unique_ptr<char[]> loadNameLines(const char *member, int n, std::vector<const char *> *out, const char *srcFile,
                                      unsigned int line)
{
    return loadNameLines(member, n, out, srcFile, line, line);
}

std::unique_ptr<char[]> loadNameLines(const char *member, int n, std::vector<const char *> *out, const char *srcFile,
                                      unsigned int line, unsigned int allocLine)
{
    TResourcePtr<TTextResource> text = fetchText(member, srcFile, line);
    if (text->GetNumberOfStrings() < n)
        throw TRuntimeError(srcFile, line,
                            std::string("\"") + member + "\" has " + std::to_string(text->GetNumberOfStrings()) +
                                " lines; at least " + std::to_string(n) + " are needed.");
    std::vector<const char *> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back(text->GetText(i));
    return copyStrings(lines, out, srcFile, allocLine);
}

std::unique_ptr<char[]> loadNameLines(const char *member, int n, const char **out, const char *srcFile,
                                      unsigned int line)
{
    std::vector<const char *> names;
    std::unique_ptr<char[]> buffer = loadNameLines(member, n, &names, srcFile, line);
    for (int i = 0; i < n; ++i)
        out[i] = names[static_cast<size_t>(i)];
    return buffer;
}

void keepUntilExit(std::unique_ptr<char[]> buffer)
{
    static std::vector<std::unique_ptr<char[]>> kept;
    kept.push_back(std::move(buffer));
}

} // namespace cvrules
