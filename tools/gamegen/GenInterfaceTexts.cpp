#include "GameGen.h"

namespace gamegen {

void addInterfaceTextMembers(GameFolder &folder)
{
    (void)folder;
}

} // namespace gamegen
