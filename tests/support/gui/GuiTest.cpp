#include "GuiTest.h"

#include "InterfaceCheck.h"
#include "mapeditor.h"
#include "support/GameData.h"

// Google Test before Xlib, whose macros (None, Bool) it would not survive.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef CV_EDITOR_SOURCE_DIR
#define CV_EDITOR_SOURCE_DIR ""
#endif
#ifndef CV_EDITOR_PROGRAM
#define CV_EDITOR_PROGRAM ""
#endif

// ---------------------------------------------------------------- display

void requireDisplay()
{
    static bool ready = false;
    if (ready)
        return;
    int argc = 0;
    char **argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display (DISPLAY=" << (g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "")
                                              << "); run the test under xvfb-run";
    ready = true;
}

int displayDepth()
{
    return gdk_visual_get_system()->depth;
}

void pumpPending()
{
    while (gtk_events_pending())
        gtk_main_iteration();
}

bool pumpUntil(const std::function<bool()> &done, unsigned timeoutMs)
{
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
    while (!done()) {
        if (g_get_monotonic_time() > end)
            return false;
        if (gtk_events_pending())
            gtk_main_iteration();
        else
            g_usleep(2000);
    }
    return true;
}

bool waitForDisplayQuiet()
{
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(kStateTimeoutMs) * 1000;
    for (;;) {
        // A round trip: the server has handled our requests, and every
        // event it made for them is in this process's queue.
        gdk_display_sync(gdk_display_get_default());
        if (!gtk_events_pending())
            return true;
        if (g_get_monotonic_time() > end) {
            ADD_FAILURE() << "waited " << kStateTimeoutMs / 1000.0
                          << " s in vain for the display quiet (what the X server sent back handled)";
            return false;
        }
        pumpPending();
    }
}

bool waitFor(const char *what, const std::function<bool()> &done, unsigned timeoutMs)
{
    if (pumpUntil(done, timeoutMs))
        return true;
    ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s in vain for " << what;
    return false;
}

std::string editorSourceFolder()
{
    return CV_EDITOR_SOURCE_DIR;
}

std::string editorProgram()
{
    return CV_EDITOR_PROGRAM;
}

std::string testGameFolder()
{
    std::string data = testGameDataFolder();  // ".../data/"
    return data.substr(0, data.size() - std::string("data/").size());
}

void startEditorForTests()
{
    static bool started = false;
    if (started)
        return;
    ASSERT_EQ(0, chdir(editorSourceFolder().c_str())) << editorSourceFolder();
    const char *path = g_getenv("PATH");
    const std::string newPath = testGameFolder() + ":" + (path ? path : "");
    g_setenv("PATH", newPath.c_str(), TRUE);
    static char arg0[] = "corvanth-editor", arg1[] = "--no-splash";
    static char *args[] = {arg0, arg1, nullptr};
    int argc = 2;
    char **argv = args;
    int status = -1;
    ASSERT_TRUE(startEditor(&argc, &argv, &status)) << "start-up ended with status " << status;
    started = true;
    pumpPending();
}

GtkWidget *testWidget(const char *name)
{
    GtkWidget *w = xml_obj ? glade_xml_get_widget(xml_obj, name) : nullptr;
    EXPECT_NE(nullptr, w) << "no widget " << name;
    return w;
}

std::string textViewText(const char *textView)
{
    GtkTextBuffer *b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(testWidget(textView)));
    GtkTextIter s, e;
    gtk_text_buffer_get_bounds(b, &s, &e);
    gchar *t = gtk_text_buffer_get_text(b, &s, &e, FALSE);
    std::string r = t;
    g_free(t);
    return r;
}

bool textViewInsertGuardedBy(const char *textView, const char *handler)
{
    GCallback h = findHandler(handler);
    if (h == nullptr)
        return false;
    GtkTextBuffer *b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(testWidget(textView)));
    return g_signal_handler_find(b, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_FUNC),
                                 g_signal_lookup("insert-text", GTK_TYPE_TEXT_BUFFER), 0, nullptr,
                                 reinterpret_cast<gpointer>(h), nullptr) != 0;
}

bool isOnScreen(GtkWidget *w)
{
    return w && gtk_widget_get_mapped(w) && gtk_widget_get_window(w) && gdk_window_is_viewable(gtk_widget_get_window(w));
}

bool moveWindowTo(GtkWindow *window, int x, int y, unsigned timeoutMs)
{
    gtk_window_move(window, x, y);
    return pumpUntil(
        [&] {
            GdkWindow *w = gtk_widget_get_window(GTK_WIDGET(window));
            int rx = 0, ry = 0;
            if (w)
                gdk_window_get_root_origin(w, &rx, &ry); // asks the X server
            return w && rx == x && ry == y;
        },
        timeoutMs);
}

unsigned long xWindowOf(GtkWidget *window)
{
    GdkWindow *w = window ? gtk_widget_get_window(window) : nullptr;
    return w ? GDK_WINDOW_XID(w) : 0;
}

unsigned long transientForOnServer(GtkWidget *window)
{
    const unsigned long w = xWindowOf(window);
    if (w == 0)
        return 0;
    Display *d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XSync(d, False); // what GDK has sent reaches the server first
    Window parent = 0;
    if (!XGetTransientForHint(d, w, &parent))
        return 0;
    return parent;
}

// ---------------------------------------------------------------- input

namespace {

Display *xdisplay()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

void widgetToRoot(GtkWidget *w, int x, int y, int *rx, int *ry)
{
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    if (x < 0) {
        x = a.width / 2;
        y = a.height / 2;
    }
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(w), &ox, &oy);
    // A widget without a window of its own draws into its parent's window
    // at its allocation.
    if (!gtk_widget_get_has_window(w)) {
        ox += a.x;
        oy += a.y;
    }
    *rx = ox + x;
    *ry = oy + y;
}

} // namespace

void xtestMoveTo(int rootX, int rootY)
{
    XTestFakeMotionEvent(xdisplay(), -1, rootX, rootY, CurrentTime);
    XSync(xdisplay(), False);
}

void xtestClick(GtkWidget *w, int x, int y, unsigned button)
{
    int rx, ry;
    widgetToRoot(w, x, y, &rx, &ry);
    // Off and back on, so the widget sees the pointer arrive.
    xtestMoveTo(rx > 0 ? rx - 1 : rx + 1, ry);
    xtestMoveTo(rx, ry);
    pumpPending();
    XTestFakeButtonEvent(xdisplay(), button, True, CurrentTime);
    XTestFakeButtonEvent(xdisplay(), button, False, CurrentTime);
    XSync(xdisplay(), False);
}

void xtestMoveOnWidget(GtkWidget *w, int x, int y)
{
    int rx, ry;
    widgetToRoot(w, 0, 0, &rx, &ry);
    xtestMoveTo(rx + x, ry + y);
    pumpPending();
}

void xtestButton(unsigned button, bool press)
{
    XTestFakeButtonEvent(xdisplay(), button, press ? True : False, CurrentTime);
    XSync(xdisplay(), False);
}

void xtestKeyState(unsigned keysym, bool press)
{
    Display *d = xdisplay();
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), press ? True : False, CurrentTime);
    XSync(d, False);
}

void xtestKey(GtkWidget *w, unsigned keysym, unsigned modifierKeysym)
{
    int rx, ry;
    widgetToRoot(w, -1, -1, &rx, &ry);
    xtestMoveTo(rx, ry);
    pumpPending();
    Display *d = xdisplay();
    const KeyCode mod = modifierKeysym ? XKeysymToKeycode(d, modifierKeysym) : 0;
    const KeyCode key = XKeysymToKeycode(d, keysym);
    if (mod)
        XTestFakeKeyEvent(d, mod, True, CurrentTime);
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    if (mod)
        XTestFakeKeyEvent(d, mod, False, CurrentTime);
    XSync(d, False);
}

namespace {

// A key code that no key symbol names: pressing it means nothing to any
// program. 0 when every code has a symbol.
KeyCode markerKeyCode()
{
    static const KeyCode code = [] {
        Display *d = xdisplay();
        int min = 0, max = 0, perCode = 0;
        XDisplayKeycodes(d, &min, &max);
        KeySym *syms = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &perCode);
        KeyCode found = 0;
        for (int c = max; c >= min && found == 0 && syms; --c) {
            bool named = false;
            for (int i = 0; i < perCode; ++i)
                named = named || syms[(c - min) * perCode + i] != NoSymbol;
            if (!named)
                found = static_cast<KeyCode>(c);
        }
        if (syms)
            XFree(syms);
        return found;
    }();
    return code;
}

// The marker's key events never reach GTK.
GdkFilterReturn dropMarkerKeys(GdkXEvent *xevent, GdkEvent *, gpointer)
{
    const XEvent *e = static_cast<const XEvent *>(xevent);
    return (e->type == KeyPress || e->type == KeyRelease) && e->xkey.keycode == markerKeyCode() ? GDK_FILTER_REMOVE
                                                                                                 : GDK_FILTER_CONTINUE;
}

// Whether the server holds the marker key down: a round trip, so every
// event the server made before has reached this process's queue.
bool markerKeyDown()
{
    char keys[32];
    XQueryKeymap(xdisplay(), keys);
    const KeyCode code = markerKeyCode();
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

// Sends the marker through XTEST behind the input sent before and waits
// until the server has taken it (pumped: the main loop runs meanwhile;
// else it is held).
bool markerTaken(bool pumped)
{
    static bool filtered = false;
    if (!filtered) {
        gdk_window_add_filter(nullptr, dropMarkerKeys, nullptr);
        filtered = true;
    }
    Display *d = xdisplay();
    const KeyCode code = markerKeyCode();
    if (code == 0) {
        ADD_FAILURE() << "no key code free for the marker of the input sent";
        return false;
    }
    const auto until = [pumped](const char *what, const std::function<bool()> &done) {
        if (pumped)
            return waitFor(what, done);
        const gint64 end = g_get_monotonic_time() + static_cast<gint64>(kStateTimeoutMs) * 1000;
        while (!done()) {
            if (g_get_monotonic_time() > end) {
                ADD_FAILURE() << "waited " << kStateTimeoutMs / 1000.0 << " s in vain for " << what;
                return false;
            }
            g_usleep(2000);
        }
        return true;
    };
    // XTEST input is taken in the order sent: once the server holds the
    // marker down, it has taken every event sent before it.
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XFlush(d);
    bool taken = until("the input sent so far taken by the X server", markerKeyDown);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    taken = until("the marker key let go", [] { return !markerKeyDown(); }) && taken;
    return taken;
}

} // namespace

bool waitForSentInputTaken()
{
    return markerTaken(false);
}

bool waitForSentInput()
{
    const bool taken = markerTaken(true);
    pumpPending();
    return taken;
}

// ---------------------------------------------------------------- bells

TBellCounter::TBellCounter() : _m_display(nullptr), _m_eventBase(0), _m_count(0)
{
    int error = 0, major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    _m_display = XkbOpenDisplay(DisplayString(xdisplay()), &_m_eventBase, &error, &major, &minor, &reason);
    if (_m_display == nullptr) {
        ADD_FAILURE() << "no keyboard extension connection to the display (reason " << reason << ")";
        return;
    }
    XkbSelectEvents(_m_display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(_m_display, False);
}

TBellCounter::~TBellCounter()
{
    if (_m_display != nullptr)
        XCloseDisplay(_m_display);
}

unsigned TBellCounter::count()
{
    if (_m_display == nullptr)
        return 0;
    // Our requests handled, then a round trip on the counting connection:
    // every notice they caused has arrived.
    gdk_flush();
    XSync(xdisplay(), False);
    XSync(_m_display, False);
    while (XPending(_m_display) > 0) {
        XEvent e;
        XNextEvent(_m_display, &e);
        if (e.type == _m_eventBase && reinterpret_cast<XkbEvent *>(&e)->any.xkb_type == XkbBellNotify)
            ++_m_count;
    }
    return _m_count;
}

// ---------------------------------------------------------------- answers

struct TScheduledAnswers::TAnswer {
    std::string window;
    std::function<void(GtkWidget *)> act;
    std::function<bool()> ready; // null: the window being on the screen is enough
    std::string what;            // the state ready() stands for
};

TScheduledAnswers::TScheduledAnswers()
    : _m_answers(new std::vector<TAnswer>), _m_source(0), _m_done(0), _m_waitingSince(0)
{
    _m_source = g_timeout_add(20, _tick, this);
}

TScheduledAnswers::~TScheduledAnswers()
{
    g_source_remove(_m_source);
    delete _m_answers;
}

size_t TScheduledAnswers::pending() const
{
    return _m_answers->size();
}

void TScheduledAnswers::click(const char *window, const char *button, std::function<void(GtkWidget *)> check)
{
    const std::string buttonName = button;
    _m_answers->push_back({window, [buttonName, check](GtkWidget *w) {
                               if (check)
                                   check(w);
                               xtestClick(testWidget(buttonName.c_str()));
                           },
                           nullptr, ""});
}

void TScheduledAnswers::close(const char *window, std::function<void(GtkWidget *)> check)
{
    _m_answers->push_back({window, [check](GtkWidget *w) {
                               if (check)
                                   check(w);
                               GdkEvent *e = gdk_event_new(GDK_DELETE);
                               e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w)));
                               e->any.send_event = TRUE;
                               gtk_main_do_event(e);
                               gdk_event_free(e);
                           },
                           nullptr, ""});
}

void TScheduledAnswers::run(const char *window, std::function<void()> action)
{
    _m_answers->push_back({window ? window : "", [action](GtkWidget *) { action(); }, nullptr, ""});
}

void TScheduledAnswers::when(const char *what, std::function<bool()> ready, std::function<void()> action)
{
    _m_answers->push_back({"", [action](GtkWidget *) { action(); }, std::move(ready), what});
}

void TScheduledAnswers::when(std::function<bool()> ready, std::function<void()> action)
{
    when("its state", std::move(ready), std::move(action));
}

gboolean TScheduledAnswers::_tick(gpointer self)
{
    TScheduledAnswers *s = static_cast<TScheduledAnswers *>(self);
    if (s->_m_answers->empty())
        return TRUE;
    TAnswer answer = s->_m_answers->front();
    GtkWidget *window = nullptr;
    if (!answer.window.empty())
        window = xml_obj ? glade_xml_get_widget(xml_obj, answer.window.c_str()) : nullptr;
    const bool ready = (answer.window.empty() || isOnScreen(window)) && (!answer.ready || answer.ready());
    if (!ready) {
        const gint64 now = g_get_monotonic_time();
        if (s->_m_waitingSince == 0)
            s->_m_waitingSince = now;
        if (now - s->_m_waitingSince < static_cast<gint64>(kStateTimeoutMs) * 1000)
            return TRUE; // not yet
        ADD_FAILURE() << "scheduled answer " << s->_m_done + 1 << " waited " << kStateTimeoutMs / 1000.0
                      << " s in vain for "
                      << (answer.window.empty() ? answer.what : "the window " + answer.window + " on the screen")
                      << "; it acts anyway";
    }
    s->_m_waitingSince = 0;
    ++s->_m_done;
    s->_m_answers->erase(s->_m_answers->begin());
    answer.act(window);
    return TRUE;
}

// ---------------------------------------------------------------- pixels

std::vector<uint32_t> readBackRgb(GtkWidget *w, int x, int y, int width, int height)
{
    // A window that GDK keeps on the client side (a drawing area inside the
    // main window) has no X window of its own, and GDK reads such a window
    // from its X ancestor without adding its offset there: read the
    // ancestor at the offset.
    GdkWindow *window = gtk_widget_get_window(w);
    while (window && !gdk_window_has_native(window) && gdk_window_get_parent(window)) {
        int px = 0, py = 0;
        gdk_window_get_position(window, &px, &py);
        x += px;
        y += py;
        window = gdk_window_get_parent(window);
    }
    return readBackRgb(GDK_DRAWABLE(window), x, y, width, height);
}

std::vector<uint32_t> readBackRgb(GdkDrawable *d, int x, int y, int width, int height)
{
    std::vector<uint32_t> out;
    GdkImage *image = gdk_drawable_get_image(d, x, y, width, height);
    if (!image)
        return out;
    // A pixmap made without a colormap has the display's own visual.
    GdkVisual *v = gdk_drawable_get_visual(d);
    if (!v)
        v = gdk_visual_get_system();
    auto channel = [](guint32 pixel, guint32 mask, int shift, int prec) -> uint32_t {
        const uint32_t c = (pixel & mask) >> shift;
        // Widened as the editor widens (low bits zero) rather than scaled.
        return prec >= 8 ? c >> (prec - 8) : c << (8 - prec);
    };
    out.reserve(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const guint32 p = gdk_image_get_pixel(image, i, j);
            out.push_back(channel(p, v->red_mask, v->red_shift, v->red_prec) << 16 |
                          channel(p, v->green_mask, v->green_shift, v->green_prec) << 8 |
                          channel(p, v->blue_mask, v->blue_shift, v->blue_prec));
        }
    g_object_unref(image);
    return out;
}

// ---------------------------------------------------------------- programs

TProgramRun runProgram(const TProgramSpec &spec)
{
    if (gdk_display_get_default())
        gdk_flush();
    return runChildProgram(spec);
}

namespace {

// A connection of our own, so child windows can be seen without GTK.
Display *ownDisplay()
{
    static Display *d = XOpenDisplay(nullptr);
    return d;
}

std::string windowTitle(Display *d, Window w)
{
    XTextProperty prop;
    std::string title;
    if (XGetWMName(d, w, &prop) && prop.value) {
        title.assign(reinterpret_cast<const char *>(prop.value), prop.nitems);
        XFree(prop.value);
    }
    return title;
}

long windowPid(Display *d, Window w)
{
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                           &n, &after, &data) == Success &&
        data && n == 1 && format == 32)
        pid = *reinterpret_cast<long *>(data);
    if (data)
        XFree(data);
    return pid;
}

std::vector<std::pair<Window, std::string>> mappedTopLevels(int pid)
{
    std::vector<std::pair<Window, std::string>> list;
    Display *d = ownDisplay();
    if (!d)
        return list;
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return list;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            (pid == 0 || windowPid(d, children[i]) == pid))
            list.emplace_back(children[i], windowTitle(d, children[i]));
    }
    if (children)
        XFree(children);
    return list;
}

} // namespace

std::vector<std::string> topLevelWindows(int pid)
{
    std::vector<std::string> titles;
    for (const auto &w : mappedTopLevels(pid))
        titles.push_back(w.second);
    return titles;
}

unsigned long waitForTopLevel(int pid, const char *title, unsigned timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        for (const auto &w : mappedTopLevels(pid))
            if (w.second == title)
                return w.first;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

void sendDeleteWindow(unsigned long window)
{
    Display *d = ownDisplay();
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
}
