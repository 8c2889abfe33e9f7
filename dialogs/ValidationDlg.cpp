#include "ValidationDlg.h"

#include "DialogWindows.h"
#include "MapValidation.h"

#include "cppbridge.h"

#include <algorithm>

namespace {

const char *const kWindow = "validation_dlg";
const char *const kText = "validation_text";
const char *const kScroll = "validation_text_scroll";

// The window takes the size its notes need, so that each note stands on a
// line of its own and no position "(x, y, level)" is broken, up to nine
// tenths of the screen's width and two thirds of its height; beyond that
// the notes wrap and scroll.
void fitWindowToNotes()
{
    GtkWidget *window = _widget(kWindow);
    GtkWidget *view = _widget(kText);
    GtkWidget *scroll = _widget(kScroll);

    GtkTextBuffer *buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar *text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    PangoLayout *layout = gtk_widget_create_pango_layout(view, text);
    g_free(text);
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    g_object_unref(layout);

    // The text view's margins and focus edge, the scrolled window's frame
    // and its vertical scroll bar, which may come with the notes.
    int focusWidth = 0, focusPad = 0, scrollbarSpacing = 0;
    gboolean interiorFocus = TRUE;
    gtk_widget_style_get(view, "focus-line-width", &focusWidth, "focus-padding", &focusPad, "interior-focus",
                         &interiorFocus, nullptr);
    gtk_widget_style_get(scroll, "scrollbar-spacing", &scrollbarSpacing, nullptr);
    const int focusEdge = interiorFocus ? 0 : focusWidth + focusPad;
    GtkStyle *scrollStyle = gtk_widget_get_style(scroll);
    const bool bFramed = gtk_scrolled_window_get_shadow_type(GTK_SCROLLED_WINDOW(scroll)) != GTK_SHADOW_NONE;
    GtkRequisition bar = {0, 0};
    if (GtkWidget *vbar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scroll)))
        gtk_widget_size_request(vbar, &bar);
    const int slack = 4; // the cursor at a line's end
    int width = textWidth + gtk_text_view_get_left_margin(GTK_TEXT_VIEW(view)) +
                gtk_text_view_get_right_margin(GTK_TEXT_VIEW(view)) + 2 * focusEdge +
                2 * static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(view))) +
                (bFramed ? 2 * scrollStyle->xthickness : 0) + bar.width + scrollbarSpacing + slack;
    int height = textHeight + 2 * focusEdge + (bFramed ? 2 * scrollStyle->ythickness : 0) + slack;

    GdkScreen *screen = gtk_widget_get_screen(window);
    width = std::min(width, gdk_screen_get_width(screen) * 9 / 10);
    height = std::min(height, gdk_screen_get_height(screen) * 2 / 3);

    // The window's size for a text area of that size: asked with the area
    // set to it, then the area's own smallest size given back, so that the
    // user may still make the window smaller.
    int oldWidth = -1, oldHeight = -1;
    gtk_widget_get_size_request(scroll, &oldWidth, &oldHeight);
    gtk_widget_set_size_request(scroll, std::max(width, oldWidth), std::max(height, oldHeight));
    GtkRequisition whole;
    gtk_widget_size_request(window, &whole);
    gtk_widget_set_size_request(scroll, oldWidth, oldHeight);
    gtk_window_resize(GTK_WINDOW(window), whole.width, whole.height);
}

} // namespace

void showMapValidation(const TGameMap &map)
{
    TMapValidationFunc validate(map);
    std::string notes = validate();
    setTextViewGameText(kText, notes);
    fitWindowToNotes();
    showModelessWindow(kWindow);
}

extern "C" {

void on_validation_ok_clicked(GtkButton *, gpointer)
{
    hideWindow(kWindow);
}

gboolean on_validation_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hideWindow(kWindow);
    return TRUE;
}
}
