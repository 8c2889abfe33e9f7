#include "GenArtPalette.h"
#include "GenObjectArt.h"

namespace gamegen {

bool drawBeingArt(Canvas &, const GenObjectKind &)
{
    return false;
}

} // namespace gamegen
