#ifndef CV_EDITOR_MAPEDITOR_H
#define CV_EDITOR_MAPEDITOR_H

// The editor's start-up, game folder, animation timer and shutdown, and the
// front end's process-wide state that the handlers reach directly.
//
// main() is startEditor() followed by gtk_main(): tests run startEditor in
// their own process (under a virtual X server) and then look at the windows.

#include <glade/glade.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <stdexcept>
#include <string>

class TMapView;
class TMapFrameWnd;
class TMapEditWnd;
class TMiniMapWnd;
class TTileHRuler;
class TTileVRuler;
class TObjectPaletteWnd;

// ---------------------------------------------------------------- state

extern GladeXML *xml_obj;
// The game folder, ending in "/"; empty until found.
extern std::string gamePath;
// The map file last opened or saved; null for a new map (owned, g_malloc).
extern char *currentFileName;

extern TMapView *mapViewPtr;
extern TMapFrameWnd *mapFrameWndPtr;
extern TMapEditWnd *mapEditWndPtr;
extern TMiniMapWnd *miniMapWndPtr;
extern TTileHRuler *hRulerPtr;
extern TTileVRuler *vRulerPtr;
extern TObjectPaletteWnd *objPaletteWndPtr;

extern GtkNotebook *toolNotebook;
extern GtkAdjustment *mapVAdjustment;
extern GtkAdjustment *mapHAdjustment;
extern GtkToggleButton *curBrushToggle;
extern GtkToggleButton *curTypeToggle;

extern int32_t animTimerId;       // -1: not running
extern uint32_t lastAnimTickMs;   // time up to which animation periods are counted
extern bool bObjectAnimation;
extern bool bTerrainAnimation;

extern GdkColor _m_black, _m_white, _m_red, _m_yellow;

// ---------------------------------------------------------------- files

extern const char *const kGladeFileName;      // "corvanth-level-editor.glade"
extern const char *const kSplashFileName;     // "splash.xpm"

// ---------------------------------------------------------------- start-up

// Start-up up to the shown main window (or, on a display of another depth
// than 16 or 24, the shown "bad_color_dlg"). Returns true when the main loop
// should run; false with *status the process's exit status otherwise (the
// message has been given). "--help" and the game-folder dialog's Cancel end
// the process themselves.
bool startEditor(int *argc, char ***argv, int *status);

// The interface tree from the file (root: null for the whole file, else that
// widget and its children), every named handler connected to the exported
// function of that name. Null when the file cannot be built or a handler is
// missing; *error then says why.
GladeXML *grabWidgetTree(const char *file, const char *root, std::string *error);

GtkWidget *create_splash_window();

// ---------------------------------------------------------------- game folder

// The game folder: the folder of the last executable "corvanth" along PATH
// (links resolved), cached in gamePath; null when there is none. An empty
// element of PATH is the working folder.
const char *determine_cvgame_path();
// The search itself, over a given PATH value (no cache): the game folder
// ending in "/", or "" when no element holds an executable "corvanth".
std::string findGameFolderAlong(const char *pathValue);
// True when the path resolves (links followed) to a file the user may run;
// the path then becomes its resolved absolute form.
bool test_exec_file(std::string &path);
bool noReadAccess(const char *path);
// True when both archives are readable in the game folder's "data/".
bool accessible_data_files();
// Asks for the game folder with "cvpath_dlg" until both archives are
// readable there (Cancel ends the process).
void askForGameFolder();

// ---------------------------------------------------------------- set-up

// Thrown by the object set-up when the game's data cannot be used; the
// message names the archive or member.
class TStartupFailure : public std::runtime_error {
public:
    explicit TStartupFailure(const std::string &what) : std::runtime_error(what) {}
};

void init_objects(int argc, char **argv);
void allocateStandardColors();

// ---------------------------------------------------------------- timer

// Milliseconds of a monotonic clock, wrapping in 32 bits.
uint32_t getTimeOfDayMs();
// The animation periods (180 ms) that have passed by nowMs; advances
// lastAnimTickMs by whole periods. Constant time whatever the pause.
unsigned takeAnimationPeriods(uint32_t nowMs);
gboolean onAnimationTick(gpointer data);
void flipTimer();

// ---------------------------------------------------------------- shutdown

void terminate_mapeditor();
void shutdown_objects();

extern "C" {
gboolean on_splash_expose(GtkWidget *widget, GdkEventExpose *event, gpointer data);
void on_cvpath_ok_clicked(GtkButton *button, gpointer data);
void on_cvpath_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_cvpath_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
gboolean on_bad_color_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
gboolean on_MainWindow_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
