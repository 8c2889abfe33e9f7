#include "mapeditor.h"

#include "EditorSeams.h"
#include "FileCommands.h"
#include "GameRules.h"
#include "InterfaceCheck.h"
#include "MapView.h"
#include "MapEditorText.h"
#include "ResourceManager.h"
#include "cppbridge.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

// ---------------------------------------------------------------- state

GladeXML *xml_obj = nullptr;
std::string gamePath;
char *currentFileName = nullptr;

TMapView *mapViewPtr = nullptr;
TMapFrameWnd *mapFrameWndPtr = nullptr;
TMapEditWnd *mapEditWndPtr = nullptr;
TMiniMapWnd *miniMapWndPtr = nullptr;
TTileHRuler *hRulerPtr = nullptr;
TTileVRuler *vRulerPtr = nullptr;
TObjectPaletteWnd *objPaletteWndPtr = nullptr;

GtkNotebook *toolNotebook = nullptr;
GtkAdjustment *mapVAdjustment = nullptr;
GtkAdjustment *mapHAdjustment = nullptr;
GtkToggleButton *curBrushToggle = nullptr;
GtkToggleButton *curTypeToggle = nullptr;

int32_t animTimerId = -1;
uint32_t lastAnimTickMs = 0;
bool bObjectAnimation = false;
bool bTerrainAnimation = false;

GdkColor _m_black, _m_white, _m_red, _m_yellow;

const char *const kGladeFileName = "corvanth-level-editor.glade";
const char *const kSplashFileName = "splash.xpm";

namespace {

const char *const kBitmapArchive = "cvbitmap.lod";
const char *const kSpriteArchive = "cvsprite.lod";
const unsigned kAnimationPeriodMs = 180;

bool splashDrawn = false;
bool cvpathWaiting = false;

// A message for the user at start-up: standard error always, the message
// box when the interface is up.
void startupMessage(const std::string &text)
{
    std::fprintf(stderr, "\n%s\n\n", text.c_str());
    if (xml_obj && glade_xml_get_widget(xml_obj, "ok_msgbox"))
        doMessageBoxUtf8(fileNameToUtf8(text.c_str())); // the program's own text with folder names
}

// Handled between the steps of the object set-up, so the splash window
// keeps painting.
void pumpEvents()
{
    handleQueuedEvents();
}

} // namespace

// ---------------------------------------------------------------- interface

GladeXML *grabWidgetTree(const char *file, const char *root, std::string *error)
{
    const std::string form = checkInterfaceFileForm(file);
    if (!form.empty()) {
        *error = std::string("something bad happened while creating the interface:\n") + file + ": " + form;
        return nullptr;
    }
    GladeXML *xml = glade_xml_new(file, root, nullptr);
    if (!xml) {
        *error = "something bad happened while creating the interface";
        return nullptr;
    }
    std::vector<std::string> missingHandlers = connectHandlers(xml);
    for (const char *name : codeConnectedHandlerNames())
        if (!findHandler(name))
            missingHandlers.push_back(name);
    std::vector<std::string> widgets;
    if (!root)
        widgets = missingWidgets(xml, requiredWidgetNames());
    const std::string missing = describeMissing(missingHandlers, widgets);
    if (!missing.empty()) {
        *error = "something bad happened while creating the interface:\n" + missing;
        g_object_unref(xml);
        return nullptr;
    }
    return xml;
}

extern "C" gboolean on_splash_expose(GtkWidget *, GdkEventExpose *, gpointer)
{
    splashDrawn = true;
    return FALSE;
}

GtkWidget *create_splash_window()
{
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_set_data(G_OBJECT(window), "splash_window", window);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);

    GtkWidget *picture = nullptr;
    if (access(kSplashFileName, F_OK) != 0) {
        g_warning("Couldn't find pixmap file: %s", kSplashFileName);
    } else {
        GError *err = nullptr;
        GdkPixbuf *pixbuf = gdk_pixbuf_new_from_file(kSplashFileName, &err);
        if (pixbuf) {
            picture = gtk_image_new_from_pixbuf(pixbuf);
            g_object_unref(pixbuf);
        } else {
            g_warning("Error loading pixmap file: %s", kSplashFileName);
            g_clear_error(&err);
        }
    }
    if (!picture) {
        picture = gtk_image_new();
        gtk_widget_set_size_request(picture, 16, 16);
    }
    g_object_set_data(G_OBJECT(window), "splash_pixmap", picture);
    gtk_container_add(GTK_CONTAINER(window), picture);
    g_signal_connect(window, "expose_event", G_CALLBACK(on_splash_expose), nullptr);
    gtk_widget_show(picture);
    splashDrawn = false;
    gtk_widget_show(window);
    while (!splashDrawn)
        gtk_main_iteration();
    return window;
}

// ---------------------------------------------------------------- start-up

namespace {

// The seed of the random generator: the time, or the number that
// CV_RANDOM_SEED holds, so that a picture of the editor (tools/screenshot.sh)
// comes out the same on every run; the objects' animation phases come from
// the generator.
unsigned int randomSeed()
{
    const char *value = std::getenv("CV_RANDOM_SEED");
    if (value != nullptr && *value >= '0' && *value <= '9') {
        char *end = nullptr;
        errno = 0;
        const unsigned long seed = std::strtoul(value, &end, 10);
        if (*end == '\0' && errno == 0 && seed <= 0xFFFFFFFFul)
            return static_cast<unsigned int>(seed);
    }
    return static_cast<unsigned int>(std::time(nullptr));
}

} // namespace

bool startEditor(int *argc, char ***argv, int *status)
{
    *status = 0;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);

    FILE *glade = std::fopen(kGladeFileName, "r");
    if (!glade) {
        std::fprintf(stderr, "\n\nCannot read GLADE file [%s]!\n  Aborting.\n\n\n", kGladeFileName);
        *status = 1;
        return false;
    }
    std::fclose(glade);

    std::srand(randomSeed());
    if (!gtk_init_check(argc, argv)) {
        const char *display = g_getenv("DISPLAY");
        if (display && !*display)
            display = nullptr;
        std::fprintf(stderr,
                     "\nCannot open the display%s%s.\nThe editor needs an X display: set DISPLAY, or run it on a "
                     "virtual one with xvfb-run.\n\n",
                     display ? " " : "", display ? display : "");
        *status = 1;
        return false;
    }

    bool splash = true;
    for (int i = 1; i < *argc;) {
        const char *arg = (*argv)[i];
        if (g_ascii_strcasecmp(arg, "--no-splash") == 0) {
            splash = false;
            for (int j = i; j + 1 < *argc; ++j)
                (*argv)[j] = (*argv)[j + 1];
            --*argc;
            (*argv)[*argc] = nullptr;
            continue;
        }
        if (g_ascii_strcasecmp(arg, "--help") == 0) {
            std::fprintf(stderr, "\nUSAGE: %s [--no-splash] [mapfile]\n\n", (*argv)[0]);
            _exit(0);
        }
        ++i;
    }

    GtkWidget *splashWindow = splash ? create_splash_window() : nullptr;

    GdkVisual *visual = gdk_visual_get_system();
    const bool goodDepth = visual->depth == 16 || visual->depth == 24;
    std::string error;
    GtkWidget *shown = nullptr;
    if (goodDepth) {
        xml_obj = grabWidgetTree(kGladeFileName, nullptr, &error);
        if (xml_obj) {
            shown = glade_xml_get_widget(xml_obj, "MainWindow");
            // The message boxes and the game-folder dialog stay above the
            // main window.
            for (const char *name : {"ok_msgbox", "yesno_dlg", "cvpath_dlg"})
                if (GtkWidget *w = glade_xml_get_widget(xml_obj, name))
                    gtk_window_set_transient_for(GTK_WINDOW(w), GTK_WINDOW(shown));
            try {
                init_objects(*argc, *argv);
            } catch (const std::exception &e) {
                startupMessage(e.what());
                *status = 1;
                return false;
            }
        }
    } else {
        xml_obj = grabWidgetTree(kGladeFileName, "bad_color_dlg", &error);
        if (xml_obj)
            shown = glade_xml_get_widget(xml_obj, "bad_color_dlg");
    }
    if (!xml_obj) {
        std::fprintf(stderr, "\n%s\n\n", error.c_str());
        *status = 1;
        return false;
    }
    if (!shown) {
        std::fprintf(stderr, "\nHhm. Seems that there's a screwup in your .glade XML file.\n\n");
        *status = 1;
        return false;
    }
    gtk_widget_show(shown);
    if (splashWindow)
        gtk_widget_hide(splashWindow);
    return true;
}

// ---------------------------------------------------------------- game folder

bool test_exec_file(std::string &path)
{
    char *resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return false;
    const bool runnable = access(resolved, X_OK) == 0;
    if (runnable)
        path = resolved;
    std::free(resolved);
    return runnable;
}

std::string findGameFolderAlong(const char *pathValue)
{
    std::string hit;
    const char *p = pathValue;
    for (;;) {
        const char *end = std::strchr(p, ':');
        std::string element(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
        if (element.empty())
            element = ".";
        std::string candidate = element + (element.back() == '/' ? "corvanth" : "/corvanth");
        if (test_exec_file(candidate))
            hit = candidate;
        if (!end)
            break;
        p = end + 1;
    }
    if (hit.empty())
        return hit;
    const size_t slash = hit.rfind('/');
    return slash == std::string::npos ? std::string("./") : hit.substr(0, slash + 1);
}

const char *determine_cvgame_path()
{
    if (gamePath.empty()) {
        const char *pathValue = g_getenv("PATH");
        if (!pathValue)
            return nullptr;
        gamePath = findGameFolderAlong(pathValue);
    }
    return gamePath.empty() ? nullptr : gamePath.c_str();
}

bool noReadAccess(const char *path)
{
    return access(path, R_OK) != 0;
}

bool accessible_data_files()
{
    if (gamePath.empty() && !determine_cvgame_path())
        return false;
    return !noReadAccess((gamePath + "data/" + kBitmapArchive).c_str()) &&
           !noReadAccess((gamePath + "data/" + kSpriteArchive).c_str());
}

void askForGameFolder()
{
    GtkWidget *dlg = _widget("cvpath_dlg");
    while (!accessible_data_files()) {
        gamePath.clear();
        cvpathWaiting = true;
        gtk_widget_show(dlg);
        while (cvpathWaiting)
            gtk_main_iteration();
        gtk_widget_hide(dlg);
    }
}

extern "C" void on_cvpath_ok_clicked(GtkButton *, gpointer)
{
    guardHandler("on_cvpath_ok_clicked", [] {
        const gchar *text = gtk_entry_get_text(GTK_ENTRY(_widget("cvpath_entry")));
        gchar *onDisk = g_filename_from_utf8(text, -1, nullptr, nullptr, nullptr);
        std::string folder = onDisk ? onDisk : text;
        g_free(onDisk);
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        gamePath = folder;
        cvpathWaiting = false;
    });
}

extern "C" void on_cvpath_cancel_clicked(GtkButton *, gpointer)
{
    _exit(0);
}

extern "C" gboolean on_cvpath_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_cvpath_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

// ---------------------------------------------------------------- set-up

void allocateStandardColors()
{
    GdkColormap *colormap = gdk_colormap_get_system();
    gdk_color_black(colormap, &_m_black);
    gdk_color_white(colormap, &_m_white);
    _m_red.red = 0xffff;
    _m_red.green = 0;
    _m_red.blue = 0;
    gdk_colormap_alloc_color(colormap, &_m_red, FALSE, TRUE);
    _m_yellow.red = 0xffff;
    _m_yellow.green = 0xffff;
    _m_yellow.blue = 0;
    gdk_colormap_alloc_color(colormap, &_m_yellow, FALSE, TRUE);
}

namespace {

GtkAdjustment *rangeAdjustment(const char *name)
{
    return gtk_range_get_adjustment(GTK_RANGE(_widget(name)));
}

void connectByName(GtkAdjustment *adjustment, const char *handler)
{
    if (GCallback f = findHandler(handler))
        g_signal_connect(adjustment, "value-changed", f, nullptr);
}

} // namespace

void init_objects(int argc, char **argv)
{
    allocateStandardColors();
    askForGameFolder();

    toolNotebook = GTK_NOTEBOOK(_widget("toolnotebook"));
    mapVAdjustment = rangeAdjustment("mapvscroll");
    mapHAdjustment = rangeAdjustment("maphscroll");
    connectByName(mapVAdjustment, "on_mapvscroll_value_changed");
    connectByName(mapHAdjustment, "on_maphscroll_value_changed");
    connectByName(rangeAdjustment("objpalettevscroll"), "on_objpalvscroll_value_changed");
    setUpFileWindows();
    pumpEvents();

    const std::string dataFolder = gamePath + "data/";
    ResourceManager::SetPath(dataFolder.c_str());
    if (!ResourceManager::Open(true, true))
        throw TStartupFailure("The game's archives in " + fileNameToUtf8(dataFolder.c_str()) +
                              " cannot be used:\n" + ResourceManager::GetOpenError());
    ResourceManager::SetPixelFormat(0x7c00, 0x3e0, 0x1f);

    SText::initialize();
    pumpEvents();
    loadTerrainTables();
    pumpEvents();
    prepareObjectSprites();
    pumpEvents();
    loadGameRules(pumpEvents);

    createMapViewAndWindows(mapHAdjustment, mapVAdjustment);

    curBrushToggle = GTK_TOGGLE_BUTTON(_widget("2x2brushtoggle"));
    gtk_toggle_button_set_active(curBrushToggle, TRUE);
    curTypeToggle = GTK_TOGGLE_BUTTON(_widget("dirttoggle"));
    gtk_toggle_button_set_active(curTypeToggle, TRUE);
    pumpEvents();

    if (argc > 1) {
        openMapFromCommandLine(argv[1]);
        pumpEvents();
    }
}

// ---------------------------------------------------------------- timer

uint32_t getTimeOfDayMs()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(g_get_monotonic_time()) / 1000u);
}

unsigned takeAnimationPeriods(uint32_t nowMs)
{
    const uint32_t elapsed = nowMs - lastAnimTickMs;
    if (elapsed < kAnimationPeriodMs)
        return 0;
    const unsigned n = elapsed / kAnimationPeriodMs;
    lastAnimTickMs += n * kAnimationPeriodMs;
    return n;
}

gboolean onAnimationTick(gpointer)
{
    guardHandler("onAnimationTick", [] {
        const unsigned n = takeAnimationPeriods(getTimeOfDayMs());
        if (n > 0)
            animateEverything(n);
    });
    return TRUE;
}

void flipTimer()
{
    if (animTimerId == -1) {
        animTimerId = static_cast<int32_t>(g_timeout_add(kAnimationPeriodMs, onAnimationTick, nullptr));
    } else if (!bObjectAnimation && !bTerrainAnimation) {
        g_source_remove(static_cast<guint>(animTimerId));
        animTimerId = -1;
        resetViewAnimation();
    }
}

// ---------------------------------------------------------------- shutdown

void shutdown_objects() {}

void terminate_mapeditor()
{
    // Not while a gesture holds the map; then asks about unsaved changes.
    // Closing the question keeps the editor, the map and a floating object.
    if (!mayLetTheMapGo())
        return;
    shutdown_objects();
    _exit(0);
}

extern "C" gboolean on_MainWindow_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    guardHandler("on_MainWindow_delete_event", [] { terminate_mapeditor(); });
    return TRUE;
}

extern "C" gboolean on_bad_color_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    gtk_main_quit();
    return FALSE;
}
