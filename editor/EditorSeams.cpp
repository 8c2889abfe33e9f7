#include "EditorSeams.h"

#include "Colors.h"
#include "MapFrameWnd.h"
#include "MapView.h"
#include "FileCommands.h"
#include "mapeditor.h"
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

// The one map view, with its document and windows; the handlers reach the
// windows through the front-end state.
void createMapViewAndWindows(GtkAdjustment *hAdjust, GtkAdjustment *vAdjust)
{
    TMapView *pView = new TMapView(hAdjust, vAdjust);
    mapViewPtr = pView;
    miniMapWndPtr = pView->getMiniMapWnd();
    mapFrameWndPtr = pView->getMapFrameWnd();
    mapEditWndPtr = mapFrameWndPtr->getMapEditWnd();
    hRulerPtr = mapFrameWndPtr->getHRuler();
    vRulerPtr = mapFrameWndPtr->getVRuler();
    objPaletteWndPtr = pView->getObjPaletteWnd();
}

// Tries the name and the name with ".cvm" appended.
void openMapFromCommandLine(const char *name)
{
    doOpen(name);
}

void animateEverything(unsigned n)
{
    animateTilesets(n);
    TMapView::animate(n, true);
}

void resetViewAnimation()
{
    TMapView::resetAnimation();
}

bool currentDocumentModified()
{
    return mapViewPtr != nullptr && mapViewPtr->getPDocument()->IsModified();
}

// Asks for a name when the map has none.
bool saveCurrentMap()
{
    return save_request(currentFileName);
}
