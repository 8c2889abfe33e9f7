#include "FileCommands.h"

#include "AsciiCase.h"
#include "Assert.h"
#include "EditorSeams.h"
#include "MainWindow.h"
#include "MapDoc.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "MiniMapWnd.h"
#include "SafeFile.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

bool saveDlgDone = false;
bool saveDlgResult = false;

namespace {

TMapDoc *document()
{
    CV_ASSERT(mapViewPtr != nullptr);
    return mapViewPtr->getPDocument();
}

// The folder of the map last opened or saved in the run, absolute; empty
// before the first. The Open and Save windows start in it, however the map
// was named (typed whole, chosen in the window, or given on the command
// line).
std::string s_lastMapFolder;

void setCurrentFileName(const char *name)
{
    g_free(currentFileName);
    currentFileName = name ? g_strdup(name) : nullptr;
    if (name) {
        gchar *full = g_canonicalize_filename(name, nullptr);
        gchar *folder = g_path_get_dirname(full);
        s_lastMapFolder = folder;
        g_free(folder);
        g_free(full);
    }
}

// Empties a file window's name; the Open and Save windows also go to the
// folder of the last map, while it is still there.
void startFileSelection(GtkWidget *dialog, bool inLastMapFolder)
{
    std::string start;
    if (inLastMapFolder && g_file_test(s_lastMapFolder.c_str(), G_FILE_TEST_IS_DIR))
        start = s_lastMapFolder == "/" ? "/" : s_lastMapFolder + "/";
    gtk_file_selection_set_filename(GTK_FILE_SELECTION(dialog), start.c_str());
}

// A file that opens for reading: a regular file the user may read.
bool opensForReading(const std::string &path)
{
    TFileInBuf file;
    if (!file.open(path))
        return false;
    file.close();
    return true;
}

std::string fileSelectionName(const char *dialog)
{
    const gchar *name = gtk_file_selection_get_filename(GTK_FILE_SELECTION(_widget(dialog)));
    CV_ASSERT_TEXT(name != nullptr, "filename != __null");
    return name;
}

// A name the user can mean as a file: not empty and not a folder.
bool namesAFile(const std::string &name)
{
    if (name.empty() || name.back() == '/')
        return false;
    struct stat st;
    return stat(name.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

// GTK's option menu, the folder history pulldown of a file selection, pops
// its menu up on a click or the space bar and then selects the menu's
// current item. When the popup cannot grab the pointer (a click that waited
// in the queue while the editor was busy, behind a later click, carries a
// time the X server refuses for a grab), the menu stays off the screen, yet
// selecting its item makes it the holder of GTK's grab: from then on every
// window's mouse, keys and close buttons go to a menu that is not there.
// So the pulldown's presses run GTK's own handler from here, and a menu
// that holds the grab off the screen afterwards is let go at once; the
// menu comes up again with the next click.
void releaseGrabOfHiddenMenu()
{
    GtkWidget *grab = gtk_grab_get_current();
    while (grab && GTK_IS_MENU_SHELL(grab) && !gtk_widget_get_visible(grab)) {
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(grab));
        if (gtk_widget_has_grab(grab))
            gtk_grab_remove(grab);
        grab = gtk_grab_get_current();
    }
}

gboolean onFolderPulldownPress(GtkWidget *pulldown, GdkEvent *event, gpointer signal)
{
    GtkWidgetClass *gtkClass = GTK_WIDGET_GET_CLASS(pulldown);
    gboolean handled = FALSE;
    if (event->type == GDK_KEY_PRESS && gtkClass->key_press_event)
        handled = gtkClass->key_press_event(pulldown, &event->key);
    else if (event->type != GDK_KEY_PRESS && gtkClass->button_press_event)
        handled = gtkClass->button_press_event(pulldown, &event->button);
    releaseGrabOfHiddenMenu();
    // GTK's handler has run: it must not run again, and an event it left
    // goes on to the window (Tab, Escape, Return).
    if (!handled)
        g_signal_stop_emission_by_name(pulldown, static_cast<const char *>(signal));
    return handled;
}

void showFileSelection(const char *dialog, bool inLastMapFolder)
{
    GtkWidget *w = _widget(dialog);
    startFileSelection(w, inLastMapFolder);
    gtk_window_present(GTK_WINDOW(w));
}

void hide(const char *name)
{
    gtk_widget_hide(_widget(name));
}

// OK in a file window that opens or writes at once: a name that means a
// file (given the extension when one is asked for) hides the window and is
// used; any other name, or a false mayGoOn (the command rule's refusal
// while a gesture holds the map, a question that keeps the map), leaves the
// window up.
template <class F>
void useChosenFile(const char *handler, const char *dialog, const char *extension, bool (*mayGoOn)(), F use)
{
    guardHandler(handler, [dialog, extension, &use, mayGoOn] {
        const std::string chosen = fileSelectionName(dialog);
        if (!namesAFile(chosen) || !mayGoOn())
            return;
        const std::string name = extension ? nameWithExtension(chosen.c_str(), extension) : chosen;
        hide(dialog);
        use(name.c_str());
    });
}

// The map view shows the new map from its first level, and the map editing
// window learns its size again.
void showNewMap(bool twoLevels)
{
    showSurfaceLevel();
    enableWidget("underground_button", twoLevels);
    mapViewPtr->OnInitialUpdate();
    resizeMapEditWnd(0);
}

} // namespace

void setUpFileWindows()
{
    static const char *const kPressSignals[] = {"button-press-event", "key-press-event"};
    for (const char *dialog : {"open_map_dlg", "save_map_dlg", "import_text_dlg", "export_text_dlg"}) {
        GtkWidget *pulldown = GTK_FILE_SELECTION(_widget(dialog))->history_pulldown;
        for (const char *signal : kPressSignals)
            g_signal_connect(pulldown, signal, G_CALLBACK(onFolderPulldownPress), const_cast<char *>(signal));
    }
}

std::string nameWithExtension(const char *name, const char *extension)
{
    const char *dot = std::strrchr(name, '.');
    if (dot && asciiCaseEqual(dot, extension))
        return name;
    return std::string(name) + extension;
}

bool canWriteMapFile(const char *path)
{
    std::string target = path;
    struct stat st;
    if (stat(path, &st) == 0) {
        if (!S_ISREG(st.st_mode) || access(path, W_OK) != 0)
            return false;
        // A link is written through: the new file goes beside its target.
        if (char *resolved = realpath(path, nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

void resizeMapEditWnd(unsigned type)
{
    if (!mapEditWndPtr)
        return;
    GtkAllocation a;
    gtk_widget_get_allocation(_widget("mapeditwnd"), &a);
    mapEditWndPtr->OnSize(type, a.width, a.height);
}

// ---------------------------------------------------------------- save

bool doSave(const char *path)
{
    CV_ASSERT_TEXT(path != nullptr, "filename != __null");
    if (!canWriteMapFile(path)) {
        doMessageBoxUtf8("Couldn't open \"" + fileNameToUtf8(path) + "\"!");
        return false;
    }
    return document()->saveReporting(path);
}

bool save_request(const char *path)
{
    // While a gesture holds the map the file would miss what it holds; a
    // floating new object is not part of the map and is not saved.
    if (mapViewPtr != nullptr && !mapViewPtr->beginCommand(TCommandKind::eUse))
        return false;
    if (path)
        return doSave(path);
    GtkWidget *dlg = _widget("save_map_dlg");
    startFileSelection(dlg, true);
    saveDlgDone = false;
    saveDlgResult = false;
    gtk_window_present(GTK_WINDOW(dlg));
    {
        TAskingWindowScope asking(dlg);
        while (!saveDlgDone)
            gtk_main_iteration();
    }
    gtk_widget_hide(dlg);
    return saveDlgResult;
}

extern "C" void on_save_map_ok_clicked(GtkButton *, gpointer)
{
    guardHandler("on_save_map_ok_clicked", [] {
        const std::string chosen = fileSelectionName("save_map_dlg");
        if (!namesAFile(chosen))
            return;
        const std::string name = nameWithExtension(chosen.c_str(), ".cvm");
        if (opensForReading(name) && !askYesNoQuestion("File Exists! Overwrite?"))
            return;
        // The name is remembered only for a map that reached it.
        saveDlgResult = doSave(name.c_str());
        if (saveDlgResult)
            setCurrentFileName(name.c_str());
        saveDlgDone = true;
    });
}

extern "C" void on_save_map_cancel_clicked(GtkButton *, gpointer)
{
    saveDlgResult = false;
    saveDlgDone = true;
}

extern "C" gboolean on_save_map_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_save_map_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

namespace {

// The document's change count when the map was last let go: the question
// answered with no, or yes and saved, or not asked because nothing was
// unsaved.
unsigned long s_mapLetGoAtChange = 0;

// Asks "Save current map?" when the map is modified and saves on yes. True
// when the map may go. Its callers have asked the command rule first.
bool mayDropCurrentMap()
{
    if (currentDocumentModified()) {
        const bool yes = askYesNoQuestion("Save current map?");
        if (yesNoClosed || (yes && !save_request(currentFileName)))
            return false;
    }
    if (mapViewPtr != nullptr)
        s_mapLetGoAtChange = document()->getChangeCount();
    return true;
}

// For the OK of the New and Open windows, which stay up while the designer
// goes on editing: the map may go when it has not changed since it was
// last let go; otherwise the question comes again.
bool mayDropMapChangedSinceLetGo()
{
    return document()->getChangeCount() == s_mapLetGoAtChange || mayDropCurrentMap();
}

// The command rule for New, Open and Exit and for the OK of the New, Open
// and text import windows: nothing changes before the map goes or takes
// the file's texts, so a floating new object stays until then (the map
// going drops it; the import drops it just before the map takes the
// texts). Only refused, with a beep, while a gesture holds the map.
bool ruleLetsTheMapChangeLater()
{
    return mapViewPtr == nullptr || mapViewPtr->beginCommand(TCommandKind::eChange, [] { return false; });
}

// The OK of the New and Open windows: the rule, then the question again
// when the map changed since it was let go.
bool mayLetTheMapGoAtOk()
{
    return ruleLetsTheMapChangeLater() && mayDropMapChangedSinceLetGo();
}

} // namespace

bool mayLetTheMapGo()
{
    return ruleLetsTheMapChangeLater() && mayDropCurrentMap();
}

// ---------------------------------------------------------------- open

bool doOpen(const char *path)
{
    CV_ASSERT_TEXT(path != nullptr, "filename != __null");
    std::string name = path;
    if (!opensForReading(name)) {
        name += ".cvm";
        if (!opensForReading(name)) {
            doMessageBoxUtf8("Couldn't open \"" + fileNameToUtf8(path) + "\" or \"" + fileNameToUtf8(name.c_str()) +
                             "\"!");
            return false;
        }
    }
    // A refused file leaves the open map, its name, its history and the
    // level shown alone; a map that was read goes in with the surface shown.
    if (!document()->openReporting(name.c_str(), [] { showSurfaceLevel(); }))
        return false;
    setCurrentFileName(name.c_str());
    showNewMap(document()->getPMap()->isTwoLayer());
    return true;
}

void open_request()
{
    if (!mayLetTheMapGo())
        return;
    showFileSelection("open_map_dlg", true);
}

extern "C" void on_open_map_ok_clicked(GtkButton *, gpointer)
{
    useChosenFile("on_open_map_ok_clicked", "open_map_dlg", nullptr, mayLetTheMapGoAtOk,
                  [](const char *name) { doOpen(name); });
}

extern "C" void on_open_map_cancel_clicked(GtkButton *, gpointer)
{
    hide("open_map_dlg");
}

extern "C" gboolean on_open_map_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hide("open_map_dlg");
    return TRUE;
}

// ---------------------------------------------------------------- new

namespace {

const char *const kNewMapSizeButtons[TGameMap::s_kNumSizes] = {"new_map_36x36", "new_map_72x72", "new_map_108x108",
                                                                "new_map_144x144"};

} // namespace

void new_request()
{
    if (!mayLetTheMapGo())
        return;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(_widget("new_map_72x72")), TRUE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(_widget("new_map_two_level")), TRUE);
    gtk_window_present(GTK_WINDOW(_widget("new_map_dlg")));
}

extern "C" void on_new_map_ok_clicked(GtkButton *, gpointer)
{
    guardHandler("on_new_map_ok_clicked", [] {
        TGameMap::TSize size = TGameMap::s_kNumSizes;
        for (TGameMap::TSize s = 0; s < TGameMap::s_kNumSizes && size == TGameMap::s_kNumSizes; ++s)
            if (isChecked(kNewMapSizeButtons[s]))
                size = s;
        CV_ASSERT_TEXT(size < TGameMap::s_kNumSizes, "0");
        const bool twoLevels = isChecked("new_map_two_level");
        if (!mayLetTheMapGoAtOk())
            return;
        hide("new_map_dlg");
        TMapDoc *doc = document();
        showSurfaceLevel();
        doc->setNewMapParams(size, twoLevels);
        doc->OnNewDocument();
        setCurrentFileName(nullptr);
        showNewMap(twoLevels);
    });
}

extern "C" void on_new_map_cancel_clicked(GtkButton *, gpointer)
{
    hide("new_map_dlg");
}

extern "C" gboolean on_new_map_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hide("new_map_dlg");
    return TRUE;
}

// ---------------------------------------------------------------- texts

void showImportTextDialog()
{
    showFileSelection("import_text_dlg", false);
}

void showExportTextDialog()
{
    showFileSelection("export_text_dlg", false);
}

// A file that does not open or is refused keeps the map, and a floating new
// object with it; one whose texts the map takes drops the object first, as
// every change does (no gesture can have begun since the rule was asked).
extern "C" void on_import_text_ok_clicked(GtkButton *, gpointer)
{
    useChosenFile("on_import_text_ok_clicked", "import_text_dlg", nullptr, ruleLetsTheMapChangeLater,
                  [](const char *name) {
                      document()->OnFileImportText(name, [] {
                          const bool admitted = mapViewPtr->beginCommand(TCommandKind::eChange);
                          CV_ASSERT(admitted);
                      });
                  });
}

extern "C" void on_import_text_cancel_clicked(GtkButton *, gpointer)
{
    hide("import_text_dlg");
}

extern "C" gboolean on_import_text_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hide("import_text_dlg");
    return TRUE;
}

extern "C" void on_export_text_ok_clicked(GtkButton *, gpointer)
{
    useChosenFile("on_export_text_ok_clicked", "export_text_dlg", ".txt",
                  [] { return mapViewPtr->beginCommand(TCommandKind::eUse); },
                  [](const char *name) { document()->OnFileExportText(name); });
}

extern "C" void on_export_text_cancel_clicked(GtkButton *, gpointer)
{
    hide("export_text_dlg");
}

extern "C" gboolean on_export_text_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hide("export_text_dlg");
    return TRUE;
}

// ---------------------------------------------------------------- options

void showOptionsDialog()
{
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(_widget("repaint_map")), FALSE);
    GtkAdjustment *a = gtk_range_get_adjustment(GTK_RANGE(_widget("tile_freq_scale")));
    a->lower = 0;
    a->upper = TMapDoc::s_kMaxSpecialTileFrequency;
    a->step_increment = 1;
    a->page_increment = 1;
    a->page_size = 0;
    a->value = TMapDoc::getSpecialTileFrequency();
    gtk_adjustment_changed(a);
    gtk_adjustment_value_changed(a);
    gtk_window_present(GTK_WINDOW(_widget("options_dlg")));
}

namespace {

// Apply: the frequency chosen, and the map repainted with it when asked.
// False when the repaint is refused now (the window keeps what it shows).
bool applyOptions()
{
    const double value = gtk_range_get_value(GTK_RANGE(_widget("tile_freq_scale")));
    const double whole = std::trunc(value);
    const unsigned frequency = whole <= 0 ? 0u
                               : whole >= TMapDoc::s_kMaxSpecialTileFrequency
                                   ? TMapDoc::s_kMaxSpecialTileFrequency
                                   : static_cast<unsigned>(whole);
    // A repaint changes the map and takes an undo step.
    if (isChecked("repaint_map") && !mapViewPtr->beginCommand(TCommandKind::eChange))
        return false;
    TMapDoc::setSpecialTileFrequency(frequency);
    if (isChecked("repaint_map")) {
        document()->OnToolsRepaintMap();
        if (mapEditWndPtr)
            mapEditWndPtr->OnPaint();
        if (miniMapWndPtr)
            miniMapWndPtr->OnPaint();
    }
    return true;
}

} // namespace

extern "C" void on_options_apply_clicked(GtkButton *, gpointer)
{
    guardHandler("on_options_apply_clicked", [] { applyOptions(); });
}

extern "C" void on_options_ok_clicked(GtkButton *, gpointer)
{
    if (guardHandler("on_options_ok_clicked", true, [] { return applyOptions(); }))
        hide("options_dlg");
}

extern "C" void on_options_cancel_clicked(GtkButton *, gpointer)
{
    hide("options_dlg");
}

extern "C" gboolean on_options_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hide("options_dlg");
    return TRUE;
}

// ---------------------------------------------------------------- about

void showAboutDialog()
{
    gtk_window_present(GTK_WINDOW(_widget("about_dlg")));
}

extern "C" void on_about_ok_clicked(GtkButton *, gpointer)
{
    hide("about_dlg");
}

extern "C" gboolean on_about_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hide("about_dlg");
    return TRUE;
}
