#ifndef CV_EDITOR_TILERULER_H
#define CV_EDITOR_TILERULER_H

// The two tile rulers beside the map editing window: the column ruler above
// it numbers its columns, the row ruler left of it its rows, cell by cell at
// the window's zoom, from the first visible column or row. The cell under
// the pointer is highlighted: its number in white on a black box at least a
// cell wide, centred on the cell. Each ruler draws into an off-screen pixmap
// of its drawing area's size (made by the first configure event) and copies
// the changed part to its window. The numbers use the font of the status
// bar's style.
//
// The row ruler stacks a row's number in two lines, the tens above the
// units: rows 0 to 9 show one digit, 10 to 99 a digit above a digit, 100 and
// more two digits ("14") above the units ("3").

#include "stdafx.h"
#include "Tile.h"

#include <pango/pango.h>

#include <string>
#include <vector>

class TTileRuler : public CWnd {
public:
    virtual ~TTileRuler();

    // tile: 0 .. range - 1; a new value repaints the whole ruler.
    void setStartTile(int tile);
    void setZoom(TZoom zoom);
    // A new number of columns (rows): no highlight, first tile 0.
    void setRange(unsigned int range);
    // tile at or past the range: none. A change repaints the whole ruler.
    void setHighlight(unsigned int tile);

    void OnSize(unsigned int nType, int cx, int cy);
    void OnPaint();
    virtual void OnPaint(const CRect &rect) = 0;

    int getThickness() const { return _m_thickness; }
    int getStartTile() const { return _m_startTile; }
    unsigned int getRange() const { return _m_range; }
    unsigned int getHighlight() const { return _m_highlight; }
    TZoom getZoom() const { return _m_zoom; }
    const std::string &getHighlightText() const { return _m_highlightText; }
    // The off-screen picture (null before the first resize).
    GdkPixmap *getPixmap() const { return _m_pPixmap; }

    // The highlight box along the ruler: its start in pixels (centred on the
    // highlighted cell) and its length (the larger of the cell size and the
    // text's pixel width plus 4). Visible only when start tile <= highlight
    // < range.
    int _computeHighlightPos() const;
    int _computeHighlightLength() const;
    bool _isHighlightVisible() const;

protected:
    TTileRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font);

    int _cellSize() const;
    // The pixel size of a text in the ruler's font.
    void _textSize(const char *text, int *width, int *height) const;
    void _drawText(GdkGC *gc, const char *text, int x, int top) const;
    // The rectangle of the pixmap to the window.
    void _copyToWindow(const CRect &rect);

    int _m_thickness;
    int _m_startTile;
    unsigned int _m_range;
    unsigned int _m_highlight;
    std::string _m_highlightText;
    TZoom _m_zoom;
    GdkPixmap *_m_pPixmap;
    PangoFontDescription *_m_pFont;
    PangoLayout *_m_pLayout;
};

class TTileHRuler : public TTileRuler {
public:
    TTileHRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font);
    ~TTileHRuler() override;
    using TTileRuler::OnPaint;
    void OnPaint(const CRect &rect) override;
};

class TTileVRuler : public TTileRuler {
public:
    TTileVRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font);
    ~TTileVRuler() override;
    using TTileRuler::OnPaint;
    void OnPaint(const CRect &rect) override;

    // The lines of a row's label, top first.
    static std::vector<std::string> stackedDigits(unsigned int row);
};

#endif
