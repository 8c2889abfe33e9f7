#include "GenArtPalette.h"
#include "GenObjectArt.h"

namespace gamegen {

bool drawSceneryArt(Canvas &, const GenObjectKind &)
{
    return false;
}

} // namespace gamegen
