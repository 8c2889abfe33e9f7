#include "Colors.h"

#include "Assert.h"
#include "Error.h"
#include "ResourceManager.h"
#include "Tile.h"

#include <string>

namespace {

TTerrainColors aTerrainColorsImp[kNumTerrainTypes];
TColor aPlayerColorImp[kNumPlayerColors];

// The player colours' first entry in "game.pal" (no owner; then players 0..7).
const int kFirstPlayerEntry = 63;

} // namespace

const TTerrainColors *const akTerrainColors = aTerrainColorsImp;
const TColor *const akPlayerColor = aPlayerColorImp;

void initColors()
{
    for (int tilesetNum = 0; tilesetNum < kNumTerrainTypes; ++tilesetNum) {
        const CSprite *sprite = akGroundTilesetTraits[tilesetNum].m_pSprite;
        CV_ASSERT_TEXT(sprite != nullptr, "akGroundTilesetTraits[ tilesetNum ].m_pSprite != __null");
        const unsigned short *aColors = sprite->GetPalette();
        CV_ASSERT_TEXT(aColors != nullptr, "aColors != __null");
        aTerrainColorsImp[tilesetNum].m_first = aColors[8];
        aTerrainColorsImp[tilesetNum].m_second = aColors[9];
    }
    TPalette16 *palette = ResourceManager::GetPalette("game.pal", false);
    if (!palette)
        throw TRuntimeError("Colors", 66, std::string("Unable to load palette:  \"game.pal\"."));
    for (int i = 0; i < kNumPlayerColors; ++i)
        aPlayerColorImp[i] = palette->m_entries[kFirstPlayerEntry + i];
    ResourceManager::Dispose(palette);
}
