#ifndef CV_EDITOR_EDITORSEAMS_H
#define CV_EDITOR_EDITORSEAMS_H

// Where start-up, the animation timer and the shutdown reach parts of the
// editor that are built later: the tilesets and mini-map colours, the object
// sprite caches, the map view with its document and windows, and the file
// commands. Each function does what exists today and says in EditorSeams.cpp
// what joins it; the callers stay as they are when the parts arrive.

#include <gtk/gtk.h>

// Start-up, in the order the object set-up calls them.
void loadTerrainTables();       // the terrain, river and road tilesets, then the mini-map colours
void prepareObjectSprites();    // the object sprite caches (loaded lazily later)
void createMapViewAndWindows(GtkAdjustment *hAdjust, GtkAdjustment *vAdjust);
void openMapFromCommandLine(const char *name);

// The animation timer: advance every animation by n periods of 180 ms; put
// the views back to their first frame.
void animateEverything(unsigned n);
void resetViewAnimation();

// The document of the map view: whether it has unsaved changes, and saving
// it under the current name (asking for one when there is none); false when
// the save did not happen.
bool currentDocumentModified();
bool saveCurrentMap();

#endif
