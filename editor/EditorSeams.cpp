#include "EditorSeams.h"

#include "Colors.h"
#include "ObjectSpriteCache.h"
#include "Tile.h"

void loadTerrainTables()
{
    loadTilesets();
    initColors();
}

// The object sprites are loaded by the first drawing that needs them; this
// only prepares the caches and registers their release at exit.
void prepareObjectSprites()
{
    initializeObjectSprites();
}

// Until the map view exists: new TMapView(hAdjust, vAdjust) and the window
// handles of the front-end state (mapViewPtr, miniMapWndPtr, mapFrameWndPtr,
// mapEditWndPtr, hRulerPtr, vRulerPtr, objPaletteWndPtr) are set here. The
// map area stays empty until then.
void createMapViewAndWindows(GtkAdjustment *, GtkAdjustment *) {}

// Until the file commands exist: doOpen(name), which tries the name and the
// name with ".cvm" appended.
void openMapFromCommandLine(const char *) {}

// Until the map view exists: TMapView::animate(n, true) joins the tilesets.
void animateEverything(unsigned n)
{
    animateTilesets(n);
}

// Until the map view exists: TMapView::resetAnimation().
void resetViewAnimation() {}

// Until the document exists there is nothing to save.
bool currentDocumentModified()
{
    return false;
}

// Until the file commands exist: save_request(currentFileName).
bool saveCurrentMap()
{
    return true;
}
