#include "GenArtPalette.h"
#include "GenObjectArt.h"

namespace gamegen {

void castShadow(Canvas &c, const std::vector<std::string> &rows)
{
    const int rh = static_cast<int>(rows.size());
    for (int r = 0; r < rh; ++r)
        for (int q = 0; q < static_cast<int>(rows[r].size()); ++q)
            if (rows[r][q] == ',')
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        c.set(q * 32 + x, r * 32 + y, (x < 3 || y < 3) ? kShadowEdge : kShadow);
}

} // namespace gamegen
