#ifndef CV_TOOLS_GENINTERFACETEXTS_H
#define CV_TOOLS_GENINTERFACETEXTS_H

#include <string>

namespace gamegen {

// The lines of the demo "editor.txt", '\n' ended (the archive gets CR LF).
std::string editorTextMember();

} // namespace gamegen

#endif
