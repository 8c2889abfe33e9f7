#include "GameGen.h"

namespace gamegen {

void addGraphicsMembers(GameFolder &folder)
{
    (void)folder;
}

} // namespace gamegen
