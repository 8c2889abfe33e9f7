#include "ObjectPaletteWnd.h"

#include "Assert.h"
#include "Hero.h"
#include "cppbridge.h"

const CSize TObjectPaletteWnd::s_kObjFrameSize(66, 66);

namespace {
GdkCursor *hOpenHandCursor = nullptr;
}

TObjectPaletteWnd::TObjectPaletteWnd(GtkWidget *thisWidget, TObjectPaletteWndClient *pClient, GtkAdjustment *vAdjust)
    : _m_lastScrollPos(0), _m_vAdjust(vAdjust), _m_pClient(pClient), _m_pNameLabel(nullptr), _m_firstTool(0),
      _m_endTool(0), _m_pPixmap(nullptr), _m_slot(TObjectSlot(0)), _m_player(ePlayerNone), _m_hoverTool(-1)
{
    CV_ASSERT(thisWidget);
    CV_ASSERT(vAdjust);
    CV_ASSERT(pClient);
    _m_hWnd = thisWidget;
    gtk_widget_add_events(thisWidget, 0x3ff6);
    if (!hOpenHandCursor)
        hOpenHandCursor = gdk_cursor_new(GDK_HAND2);
    CV_ASSERT(hOpenHandCursor);

    _m_pNameLabel = GTK_LABEL(_widget("objnamelabel"));
    gtk_label_set_text(_m_pNameLabel, "");

    for (int slot = 0; slot < kNumObjectSlots; ++slot)
        for (const TObjectType &t : *kObjectTypeTable)
            if (objectTypeInSlot(t, TObjectSlot(slot)))
                _m_aSlotInfo[slot].m_objTypes.push_back(&t);
    for (int c = 0; c < THero::kNumClassTraits; ++c) {
        const TObjectType &t = THero::s_akClassTraits[c].m_objType;
        CV_ASSERT(objectTypeInSlot(t, eSlotHeroes));
        _m_aSlotInfo[eSlotHeroes].m_objTypes.push_back(&t);
    }
}

TObjectPaletteWnd::~TObjectPaletteWnd()
{
    if (_m_pPixmap)
        g_object_unref(_m_pPixmap);
}

const std::vector<const TObjectType *> &TObjectPaletteWnd::getSlotTypes(TObjectSlot slot) const
{
    CV_ASSERT(slot >= 0 && slot < kNumObjectSlots);
    return _m_aSlotInfo[slot].m_objTypes;
}

int TObjectPaletteWnd::getScrollPos(TObjectSlot slot) const
{
    CV_ASSERT(slot >= 0 && slot < kNumObjectSlots);
    return _m_aSlotInfo[slot].m_scrollPos;
}

bool TObjectPaletteWnd::getBCanCreate(int index) const
{
    CV_ASSERT(index >= _m_firstTool && index < _m_endTool);
    return _m_abCanCreate[index - _m_firstTool];
}

// Layout, painting, scrolling and the pointer come next.
void TObjectPaletteWnd::setSlot(TObjectSlot newSlot)
{
    CV_ASSERT(newSlot >= 0 && newSlot < kNumObjectSlots);
    _m_slot = newSlot;
}

void TObjectPaletteWnd::setPlayer(TPlayer newPlayer)
{
    CV_ASSERT(newPlayer >= -1 && newPlayer < kNumPlayers);
    _m_player = newPlayer;
}

void TObjectPaletteWnd::OnSize(unsigned, int, int) {}
void TObjectPaletteWnd::OnPaint() {}
void TObjectPaletteWnd::OnPaint(const CRect &) {}
void TObjectPaletteWnd::OnVScroll(unsigned) {}
void TObjectPaletteWnd::OnLButtonDown(unsigned, CPoint) {}
void TObjectPaletteWnd::OnMouseMove(unsigned, CPoint) {}
void TObjectPaletteWnd::OnMouseLeave() {}
bool TObjectPaletteWnd::OnToolTipNeedText(unsigned) { return false; }
int TObjectPaletteWnd::hitTest(CPoint) const { return -1; }
std::string TObjectPaletteWnd::templateName(const TObjectType &) { return std::string(); }
void TObjectPaletteWnd::_setupTools(int) {}
void TObjectPaletteWnd::_removeAllTools()
{
    _m_firstTool = 0;
    _m_endTool = 0;
    _m_abCanCreate.clear();
}
int TObjectPaletteWnd::_computeRows() const
{
    return (static_cast<int>(_m_aSlotInfo[_m_slot].m_objTypes.size()) + 2) / 3;
}
