#include "GameGen.h"

namespace gamegen {

void addTownAndHeroTableMembers(GameFolder &folder)
{
    (void)folder;
}

} // namespace gamegen
