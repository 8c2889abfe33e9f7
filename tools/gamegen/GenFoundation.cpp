#include "GameGen.h"

namespace gamegen {

void addFoundationMembers(GameFolder &folder)
{
    (void)folder;
}

} // namespace gamegen
