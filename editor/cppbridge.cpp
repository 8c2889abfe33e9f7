#include "cppbridge.h"

#include "Assert.h"
#include "EditorSeams.h"
#include "mapeditor.h"

#include <glade/glade.h>

#include <algorithm>
#include <cstdio>
#include <vector>

bool msgBoxDone = false;
bool yesNoDone = false;
bool yesNoAnswer = false;
bool yesNoClosed = false;

GtkWidget *_widget(const char *name)
{
    GtkWidget *retVal = xml_obj ? glade_xml_get_widget(xml_obj, name) : nullptr;
    CV_ASSERT_TEXT(retVal != nullptr, "retVal != __null");
    return retVal;
}

bool isAllSpace(const char *text)
{
    for (const char *p = text; *p; ++p)
        if (*p != ' ')
            return false;
    return true;
}

bool _isspace(std::string text)
{
    return isAllSpace(text.c_str());
}

int getCurrentSelection(GtkList *list)
{
    if (!list || !list->children || !list->selection)
        return -1;
    return gtk_list_child_position(list, GTK_WIDGET(list->selection->data));
}

void setCurrentSelection(GtkList *list, int index)
{
    CV_ASSERT_TEXT(list != nullptr, "l != __null");
    if (index >= 0) {
        gtk_list_select_item(list, index);
        return;
    }
    if (list->selection)
        gtk_list_unselect_child(list, GTK_WIDGET(list->selection->data));
}

void emptyList(GtkList *list)
{
    if (!list || !list->children)
        return;
    gtk_list_clear_items(list, 0, static_cast<gint>(g_list_length(list->children)));
}

bool isChecked(const char *name)
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(_widget(name))) != FALSE;
}

void enableWidget(const char *name, bool enable)
{
    gtk_widget_set_sensitive(_widget(name), enable);
}

void handleQueuedEvents()
{
    while (gtk_events_pending())
        gtk_main_iteration();
}

// ---------------------------------------------------------------- asking window

namespace {

// The windows whose modal loops run, innermost last.
std::vector<GtkWidget *> s_askingWindows;

GtkWindow *mainWindowOrNull()
{
    GtkWidget *w = xml_obj ? glade_xml_get_widget(xml_obj, "MainWindow") : nullptr;
    return w ? GTK_WINDOW(w) : nullptr;
}

// Whether window is other or belongs to it, following the transient
// parents.
bool belongsTo(GtkWindow *window, GtkWidget *other)
{
    for (int hops = 0; window != nullptr && hops < 32; ++hops) {
        if (GTK_WIDGET(window) == other)
            return true;
        window = gtk_window_get_transient_for(window);
    }
    return false;
}

// The shown top-level window a widget is part of: a menu's is the window of
// the widget it hangs from, a pop-up's or a hidden window's the window it
// is transient for. Null when there is none.
GtkWindow *shownWindowOf(GtkWidget *w)
{
    for (int hops = 0; w != nullptr && hops < 32; ++hops) {
        GtkWidget *top = gtk_widget_get_toplevel(w);
        if (!GTK_IS_WINDOW(top))
            return nullptr;
        GtkWidget *child = gtk_bin_get_child(GTK_BIN(top));
        if (child != nullptr && GTK_IS_MENU(child)) {
            w = gtk_menu_get_attach_widget(GTK_MENU(child));
            continue;
        }
        GtkWindow *window = GTK_WINDOW(top);
        GtkWindowType type = GTK_WINDOW_TOPLEVEL;
        g_object_get(window, "type", &type, nullptr);
        if (type == GTK_WINDOW_TOPLEVEL && gtk_widget_get_visible(top))
            return window;
        GtkWindow *parent = gtk_window_get_transient_for(window);
        w = parent != nullptr ? GTK_WIDGET(parent) : nullptr;
    }
    return nullptr;
}

// A window the shown one may be transient for.
bool mayOwn(GtkWindow *candidate, GtkWidget *shown)
{
    return candidate != nullptr && gtk_widget_get_visible(GTK_WIDGET(candidate)) && !belongsTo(candidate, shown);
}

} // namespace

TAskingWindowScope::TAskingWindowScope(GtkWidget *window) : _m_pWindow(window)
{
    s_askingWindows.push_back(window);
}

TAskingWindowScope::~TAskingWindowScope()
{
    // Scopes end in the reverse order of their start.
    CV_ASSERT(!s_askingWindows.empty() && s_askingWindows.back() == _m_pWindow);
    s_askingWindows.pop_back();
}

GtkWindow *askingWindow(GtkWidget *shown)
{
    for (auto it = s_askingWindows.rbegin(); it != s_askingWindows.rend(); ++it) {
        GtkWindow *running = shownWindowOf(*it);
        if (mayOwn(running, shown))
            return running;
    }
    if (GdkEvent *event = gtk_get_current_event()) {
        GtkWidget *w = gtk_get_event_widget(event);
        gdk_event_free(event);
        GtkWindow *window = w != nullptr ? shownWindowOf(w) : nullptr;
        if (mayOwn(window, shown))
            return window;
    }
    GtkWindow *main = mainWindowOrNull();
    return main != nullptr && GTK_WIDGET(main) != shown ? main : nullptr;
}

void setTransientForAskingWindow(GtkWidget *window)
{
    CV_ASSERT(window != nullptr);
    GtkWindow *parent = askingWindow(window);
    if (parent != nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(window), parent);
}

// ---------------------------------------------------------------- boxes

void doMessageBox(const char *text)
{
    doMessageBoxUtf8(gameTextToUtf8(text));
}

void doMessageBoxUtf8(const std::string &text)
{
    GtkWidget *box = xml_obj ? glade_xml_get_widget(xml_obj, "ok_msgbox") : nullptr;
    if (!box) {
        g_warning("MESSAGE BOX NOT READY. HERE'S THE MESSAGE:\n   \"%s\"\n", text.c_str());
        return;
    }
    gtk_label_set_text(GTK_LABEL(_widget("ok_msgbox_label")), text.c_str());
    setTransientForAskingWindow(box);
    gtk_widget_show(box);
    gtk_widget_grab_focus(_widget("ok_msgbox_button"));
    msgBoxDone = false;
    while (!msgBoxDone)
        gtk_main_iteration();
    gtk_widget_hide(box);
}

bool askYesNoQuestion(const char *text)
{
    gtk_label_set_text(GTK_LABEL(_widget("yesno_label")), gameTextToUtf8(text).c_str());
    GtkWidget *dlg = _widget("yesno_dlg");
    setTransientForAskingWindow(dlg);
    gtk_widget_show(dlg);
    yesNoDone = false;
    yesNoClosed = false;
    while (!yesNoDone)
        gtk_main_iteration();
    gtk_widget_hide(dlg);
    return yesNoAnswer;
}

bool doSaveConfirm()
{
    return currentDocumentModified() && askYesNoQuestion("Save current map?");
}

extern "C" {

void on_ok_msgbox_button_clicked(GtkButton *, gpointer)
{
    msgBoxDone = true;
}

gboolean on_ok_msgbox_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    msgBoxDone = true;
    return TRUE;
}

void on_yesno_yes_button_clicked(GtkButton *, gpointer)
{
    yesNoAnswer = true;
    yesNoDone = true;
}

void on_yesno_no_button_clicked(GtkButton *, gpointer)
{
    yesNoAnswer = false;
    yesNoDone = true;
}

gboolean on_yesno_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    yesNoAnswer = false;
    yesNoClosed = true;
    yesNoDone = true;
    return TRUE;
}

} // extern "C"

// ---------------------------------------------------------------- images

int getImgPitch(GdkImage *image)
{
    return image->width * 2;
}

unsigned short *getImgLine(GdkImage *image, int y)
{
    return reinterpret_cast<unsigned short *>(static_cast<unsigned char *>(image->mem) +
                                              static_cast<ptrdiff_t>(y) * getImgPitch(image));
}

unsigned short *advanceImgLine(unsigned short *line, int pitch, int n)
{
    return reinterpret_cast<unsigned short *>(reinterpret_cast<unsigned char *>(line) +
                                              static_cast<ptrdiff_t>(pitch) * n);
}

void widenRgb565(const uint16_t *pixels, int count, unsigned char *rgb)
{
    for (int i = 0; i < count; ++i) {
        const uint16_t p = pixels[i];
        *rgb++ = static_cast<unsigned char>((p & 0xF800) >> 8);
        *rgb++ = static_cast<unsigned char>((p & 0x07E0) >> 3);
        *rgb++ = static_cast<unsigned char>((p & 0x001F) << 3);
    }
}

void drawPicture565(GtkWidget *w, const uint16_t *picture, int width, int height, int pitch, int left, int top,
                    int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    GdkWindow *window = gtk_widget_get_window(w);
    if (!window || right <= left || bottom <= top)
        return;
    const int cw = right - left, ch = bottom - top;
    std::vector<guchar> rgb(static_cast<size_t>(cw) * ch * 3);
    guchar *out = rgb.data();
    for (int y = top; y < bottom; ++y) {
        const uint16_t *row = reinterpret_cast<const uint16_t *>(reinterpret_cast<const unsigned char *>(picture) +
                                                                 static_cast<ptrdiff_t>(y) * pitch);
        widenRgb565(row + left, cw, out);
        out += static_cast<size_t>(cw) * 3;
    }
    gdk_draw_rgb_image(window, gtk_widget_get_style(w)->fg_gc[GTK_STATE_NORMAL], left, top, cw, ch,
                       GDK_RGB_DITHER_NONE, rgb.data(), cw * 3);
}

// ---------------------------------------------------------------- failures

void reportHandlerException(const char *handler, const std::exception *e)
{
    std::string text = std::string("Internal error in ") + handler + ": " +
                       (e ? e->what() : "an unknown exception");
    std::fprintf(stderr, "%s\n", text.c_str());
    static bool reporting = false;  // a failure inside the box itself is not shown again
    if (!reporting && xml_obj && glade_xml_get_widget(xml_obj, "ok_msgbox")) {
        reporting = true;
        doMessageBox(text.c_str());
        reporting = false;
    }
}
