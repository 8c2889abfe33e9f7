// corvanth-screenshot [--fill-screen] OUT.png TITLE [SECONDS [KEY...]]: waits (up to
// SECONDS, 60 by default) until a top-level window of that title is shown on
// the display of $DISPLAY and has been quiet for a moment, types the keys
// into it (key names as X knows them, "alt+" or "ctrl+" before a key holds
// that modifier: "alt+t b Down Return"; "Right*12" types the key 12 times
// in quick succession), waits for it to draw again and writes its pixels
// as a PNG picture. With --fill-screen the window is first moved to the
// screen's top-left corner and given the whole screen (on a display without
// a window manager, such as xvfb-run's). Status 0 when written, 1 otherwise.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The first mapped window below root (depth first) whose name is title.
Window findWindow(Display *dpy, Window w, const char *title)
{
    char *name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        const bool same = std::strcmp(name, title) == 0;
        XFree(name);
        XWindowAttributes a;
        if (same && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return 0;
    Window hit = 0;
    for (unsigned i = 0; i < n && !hit; ++i)
        hit = findWindow(dpy, children[i], title);
    if (children)
        XFree(children);
    return hit;
}

// Presses and releases one key, with a modifier held when the name starts
// with "alt+" or "ctrl+", and waits pause microseconds; false for a name X
// does not know.
bool typeKey(Display *dpy, std::string name, useconds_t pause)
{
    KeySym modifier = NoSymbol;
    if (name.compare(0, 4, "alt+") == 0) {
        modifier = XK_Alt_L;
        name.erase(0, 4);
    } else if (name.compare(0, 5, "ctrl+") == 0) {
        modifier = XK_Control_L;
        name.erase(0, 5);
    }
    const KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol)
        return false;
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    const KeyCode mod = modifier != NoSymbol ? XKeysymToKeycode(dpy, modifier) : 0;
    if (mod)
        XTestFakeKeyEvent(dpy, mod, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (mod)
        XTestFakeKeyEvent(dpy, mod, False, CurrentTime);
    XSync(dpy, False);
    usleep(pause);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const bool fillScreen = argc > 1 && std::strcmp(argv[1], "--fill-screen") == 0;
    if (fillScreen) {
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "USAGE: %s [--fill-screen] OUT.png TITLE [SECONDS [KEY...]]\n", argv[0]);
        return 2;
    }
    gdk_init(&argc, &argv);
    Display *dpy = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const int seconds = argc >= 4 ? std::atoi(argv[3]) : 60;
    Window w = 0;
    for (int i = 0; i < seconds * 10 && !w; ++i) {
        w = findWindow(dpy, DefaultRootWindow(dpy), argv[2]);
        if (!w)
            usleep(100000);
    }
    if (!w) {
        std::fprintf(stderr, "%s: no window \"%s\"\n", argv[0], argv[2]);
        return 1;
    }
    if (fillScreen) {
        XWindowAttributes screen;
        XGetWindowAttributes(dpy, DefaultRootWindow(dpy), &screen);
        XMoveResizeWindow(dpy, w, 0, 0, static_cast<unsigned>(screen.width), static_cast<unsigned>(screen.height));
        XSync(dpy, False);
    }
    // Let the program finish drawing its windows, type the keys, and let it
    // draw what they chose.
    sleep(2);
    if (argc > 4) {
        XWindowAttributes shown;
        XGetWindowAttributes(dpy, w, &shown);
        XTestFakeMotionEvent(dpy, -1, shown.x + shown.width / 2, shown.y + shown.height / 2, CurrentTime);
        XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
        XSync(dpy, False);
        for (int i = 4; i < argc; ++i) {
            std::string key = argv[i];
            int times = 1;
            const std::string::size_type star = key.find('*');
            if (star != std::string::npos) {
                times = std::atoi(key.c_str() + star + 1);
                key.erase(star);
            }
            for (int n = 0; n < times; ++n)
                if (!typeKey(dpy, key, times > 1 ? 30000 : 300000)) {
                    std::fprintf(stderr, "%s: no key \"%s\"\n", argv[0], argv[i]);
                    return 1;
                }
        }
        sleep(2);
    }
    XWindowAttributes a;
    XGetWindowAttributes(dpy, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    GdkWindow *root = gdk_get_default_root_window();
    GdkPixbuf *picture = gdk_pixbuf_get_from_drawable(nullptr, root, gdk_drawable_get_colormap(root), x, y, 0, 0,
                                                      a.width, a.height);
    GError *error = nullptr;
    if (!picture || !gdk_pixbuf_save(picture, argv[1], "png", &error, nullptr)) {
        std::fprintf(stderr, "%s: cannot write %s%s%s\n", argv[0], argv[1], error ? ": " : "",
                     error ? error->message : "");
        return 1;
    }
    g_object_unref(picture);
    return 0;
}
