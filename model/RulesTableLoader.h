#ifndef CV_MODEL_RULESTABLELOADER_H
#define CV_MODEL_RULESTABLELOADER_H

// Shared steps of the start-up loaders of the rules and name tables. Every
// fault of the game data is an error that names the member (and the row or
// line): a missing member, one with too few lines or rows, a row with too
// few cells. A loader takes everything it needs from the member before it
// changes its table, so a refused member leaves the table as it was.

#include "TextResource.h"
#include "resource.h"

#include <memory>
#include <vector>

namespace cvrules {

// The text member; TRuntimeError "Unable to load \"name\"." (with the
// given source file and line) when it is missing.
TResourcePtr<TTextResource> fetchText(const char *member, const char *srcFile, unsigned int line);

// The spreadsheet member, required to have at least minRows rows.
TResourcePtr<TSpreadsheetResource> fetchSpreadsheet(const char *member, int minRows, const char *srcFile,
                                                    unsigned int line);

// Requires a spreadsheet already at hand to have at least minRows rows.
void requireRows(const TSpreadsheetResource &sheet, int minRows, const char *member, const char *srcFile);

// Row r of a spreadsheet, required to have at least minCells cells.
TSpreadsheetResource::TRow requireRow(const TSpreadsheetResource &sheet, int r, int minCells, const char *member,
                                      const char *srcFile);

// Copies the strings one after the other into one new buffer (a failed
// allocation throws TAllocationFailure with the source file and line) and
// points out[i] at the copy of in[i].
std::unique_ptr<char[]> copyStrings(const std::vector<const char *> &in, std::vector<const char *> *out,
                                    const char *srcFile, unsigned int line);

// The first n lines of a text member, copied as above: the common loader of
// the name tables (object types, resources, mines, monoliths, generators,
// garrisons, town types, skill names...). out gets n pointers into the
// returned buffer, which the caller keeps for as long as the names live.
// line is given with the errors about the member; a failed allocation of the
// buffer gives allocLine (the same as line when left out).
std::unique_ptr<char[]> loadNameLines(const char *member, int n, std::vector<const char *> *out, const char *srcFile,
                                      unsigned int line, unsigned int allocLine);
std::unique_ptr<char[]> loadNameLines(const char *member, int n, std::vector<const char *> *out, const char *srcFile,
                                      unsigned int line);
// The same into an array of n entries (written only when all has been read).
std::unique_ptr<char[]> loadNameLines(const char *member, int n, const char **out, const char *srcFile,
                                      unsigned int line);

// Keeps a name buffer until the process ends. For tables whose names other
// tables share (the hero tables point at the secondary skill and hero class
// names): loading such a table again must not free the names the others
// still point at until they are built again themselves.
void keepUntilExit(std::unique_ptr<char[]> buffer);

// A cell counts as filled when it is not empty and does not start with a space.
inline bool cellFilled(const char *cell) { return cell[0] != '\0' && cell[0] != ' '; }

} // namespace cvrules

#endif
