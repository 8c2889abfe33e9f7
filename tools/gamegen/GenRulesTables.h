#ifndef CV_TOOLS_GENRULESTABLES_H
#define CV_TOOLS_GENRULESTABLES_H

// The content of the demo world's rules tables, for tests that compare a
// loaded table with what the generator wrote.

#include <string>
#include <vector>

namespace gamegen {

std::vector<std::string> objectTypeNames();        // 165, by object type number
std::vector<std::string> resourceNames();          // 7, by resource number
std::string creatureName(int creature);            // 0..121, singular
std::string artifactName(int artifact);            // 0..126
char artifactClass(int artifact);                  // 'S', 'T', 'N', 'J' or 'R'
std::vector<int> artifactSlots(int artifact);      // the slots the artifact may go to
std::string spellName(int spell);                  // 0..79
int spellLevel(int spell);                         // 1..5 for spells, 0 for creature effects
unsigned spellSchool(int spell);                   // the school mask 0..15
std::string heroName(int hero);                    // 0..127, at most 12 characters
std::vector<std::string> heroClassNames();         // 16
std::vector<std::string> secondarySkillNames();    // 28

} // namespace gamegen

#endif
