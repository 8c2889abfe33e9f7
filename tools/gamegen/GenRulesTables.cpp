#include "GameGen.h"

namespace gamegen {

void addRulesTableMembers(GameFolder &folder)
{
    (void)folder;
}

} // namespace gamegen
