#include "GenArtPalette.h"
#include "GenObjectArt.h"

namespace gamegen {

bool drawPlaceArt(Canvas &, const GenObjectKind &)
{
    return false;
}

} // namespace gamegen
