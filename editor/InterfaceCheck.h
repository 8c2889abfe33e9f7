#ifndef CV_EDITOR_INTERFACECHECK_H
#define CV_EDITOR_INTERFACECHECK_H

// The start-up self-check of the interface description. libglade only warns
// about a handler it cannot find, and a widget the code looks up but the
// file lacks would stop the program later; so before anything is shown,
// every handler the file names must resolve to an exported function, and
// every widget name the code asks for must exist.

#include <glade/glade.h>

#include <string>
#include <vector>

// Checks the file's form before libglade reads it (libglade crashes on some
// malformed files): well-formed XML, a <glade-interface> root, and the
// attributes every element it reads must have. "" when it is sound, else
// what is wrong.
std::string checkInterfaceFileForm(const char *file);

// The exported function of that name in the running program, or null.
GCallback findHandler(const char *name);

// Connects every handler the tree names to its function; the names that do
// not resolve are returned (those signals stay unconnected).
std::vector<std::string> connectHandlers(GladeXML *xml);

// Every widget name that the code of the main window's tree looks up.
const std::vector<const char *> &requiredWidgetNames();
// Handlers that the code connects itself, by name (they are not in the file).
const std::vector<const char *> &codeConnectedHandlerNames();

// The names of the list that the tree lacks.
std::vector<std::string> missingWidgets(GladeXML *xml, const std::vector<const char *> &names);

// One message naming what is missing, or "" when nothing is.
std::string describeMissing(const std::vector<std::string> &handlers, const std::vector<std::string> &widgets);

#endif
