#ifndef CV_EDITOR_OBJECTPALETTEWND_H
#define CV_EDITOR_OBJECTPALETTEWND_H

// The object palette: a scrolling grid of 3 columns of 66 x 66 cells showing
// the object templates of one palette slot, each picture scaled into its
// cell, on white when the current player may create it and dimmed on black
// when not. Hovering shows the template's name in "objnamelabel"; a click
// asks the client (the toolkit window, then the map view) to float a new
// object of that template. Each slot keeps its own scroll position.

#include "ObjectRules.h"
#include "ObjectType.h"
#include "CoreTypes.h"
#include "stdafx.h"

#include <cstdint>
#include <vector>

class TObjectPaletteWnd : public CWnd {
public:
    // 66 x 66: one cell.
    static const CSize s_kObjFrameSize;
    static const int s_kNumColumns = 3;

    // thisWidget: the drawing area "objpalettewnd"; vAdjust: the adjustment
    // of "objpalettevscroll" (in pixels).
    TObjectPaletteWnd(GtkWidget *thisWidget, TObjectPaletteWndClient *pClient, GtkAdjustment *vAdjust);
    virtual ~TObjectPaletteWnd();

    TObjectPaletteWnd(const TObjectPaletteWnd &) = delete;
    TObjectPaletteWnd &operator=(const TObjectPaletteWnd &) = delete;

    void setSlot(TObjectSlot newSlot);
    void setPlayer(TPlayer newPlayer);
    void OnSize(unsigned type, int cx, int cy);
    void OnPaint();
    void OnPaint(const CRect &rect);
    // 42 and 43: the adjustment's value changed.
    void OnVScroll(unsigned code);
    void OnLButtonDown(unsigned nFlags, CPoint point);
    void OnMouseMove(unsigned nFlags, CPoint point);
    void OnMouseLeave();
    // Shows the name of the slot's template at this index in the label;
    // false (label emptied) past the last template.
    bool OnToolTipNeedText(unsigned index);

    CSize getMinSize() const { return CSize(100, 100); }

    // Read by tests and benchmarks.
    TObjectSlot getSlot() const { return _m_slot; }
    TPlayer getPlayer() const { return _m_player; }
    const std::vector<const TObjectType *> &getSlotTypes(TObjectSlot slot) const;
    int getScrollPos(TObjectSlot slot) const;
    int getHoverTool() const { return _m_hoverTool; }
    int getFirstTool() const { return _m_firstTool; }
    int getEndTool() const { return _m_endTool; }
    // Whether the laid-out cell may be created (index from _m_firstTool to
    // _m_endTool).
    bool getBCanCreate(int index) const;
    // The cell index under a window point, -1 for none (outside the columns
    // or past the slot's last template).
    int hitTest(CPoint point) const;

    // The name shown for a template (empty when its type or subtype lies
    // outside the tables that name it).
    static std::string templateName(const TObjectType &type);

    // The picture as last painted (RGB565, 198 x getPictureHeight(), rows
    // packed); empty before the first resize.
    const std::vector<uint16_t> &getPicture() const { return _m_picture; }
    int getPictureHeight() const { return _m_height; }

    // Fits a picture of w x h pixels into a cell less one pixel on each
    // side (64 x 64), keeping its proportions: the size it is shown at.
    static CSize fitPicture(int w, int h);

private:
    struct _TSlotInfo {
        int m_scrollPos = 0;
        std::vector<const TObjectType *> m_objTypes;
    };

    void _setupTools(int height);
    // The client height: the window's, at least one cell.
    int _clientHeight() const;
    void _resetAdjustment(int height);
    void _drawCell(int index, int left, int top);
    void _removeAllTools();
    int _computeRows() const;

    int _m_lastScrollPos;
    GtkAdjustment *_m_vAdjust;
    TObjectPaletteWndClient *_m_pClient;
    GtkLabel *_m_pNameLabel;
    int _m_firstTool;
    int _m_endTool;
    std::vector<bool> _m_abCanCreate;
    // The palette's picture (RGB565, 198 pixels wide and as high as the
    // window, at least 66), made anew for the painted rows and sent to the
    // window in one call; empty before the first resize. The scratch area
    // of the same size takes each template's picture before it is scaled.
    int _m_height;
    std::vector<uint16_t> _m_picture;
    std::vector<uint16_t> _m_scratch;
    TObjectSlot _m_slot;
    TArray<_TSlotInfo, kNumObjectSlots> _m_aSlotInfo;
    TPlayer _m_player;
    int _m_hoverTool;
};

#endif
