#include "EditorSeams.h"

#include "Colors.h"
#include "Tile.h"

void loadTerrainTables()
{
    loadTilesets();
    initColors();
}

// Until the object sprite caches exist (editor/ObjectSpriteCache*):
// initializeObjectSprites(); goes here.
void prepareObjectSprites() {}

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
