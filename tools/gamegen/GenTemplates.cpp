#include "GameGen.h"

namespace gamegen {

void addTemplateMembers(GameFolder &folder)
{
    (void)folder;
}

} // namespace gamegen
