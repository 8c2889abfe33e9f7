#include "ObjectPaletteWnd.h"

#include "AdvObjectTypeTraits.h"
#include "Artifact.h"
#include "Assert.h"
#include "CSprite.h"
#include "Colors.h"
#include "CreatureType.h"
#include "GameResource.h"
#include "Hero.h"
#include "ObjectSpecializations.h"
#include "ObjectSpriteCache.h"
#include "Town.h"
#include "cppbridge.h"

#include <algorithm>
#include <memory>

const CSize TObjectPaletteWnd::s_kObjFrameSize(66, 66);

namespace {

GdkCursor *hOpenHandCursor = nullptr;

const int kCell = 66;                        // one cell, square
const int kWidth = 3 * kCell;                // the palette's width
const int kPictureArea = kCell - 2;          // a cell less one pixel on each side
const uint16_t kWhite565 = 0xFFFF;
const uint16_t kBlack565 = 0x0000;

// An entry of a name table, or "" for a subtype outside it or a name not
// loaded.
template <class T, size_t N, class F>
std::string tableName(const T (&table)[N], int index, F name)
{
    if (index < 0 || static_cast<size_t>(index) >= N)
        return std::string();
    const char *p = name(table[index]);
    return p ? std::string(p) : std::string();
}

std::string plainName(const char *const *table, int size, int index)
{
    if (index < 0 || index >= size || !table[index])
        return std::string();
    return table[index];
}

} // namespace

TObjectPaletteWnd::TObjectPaletteWnd(GtkWidget *thisWidget, TObjectPaletteWndClient *pClient, GtkAdjustment *vAdjust)
    : _m_lastScrollPos(0), _m_vAdjust(vAdjust), _m_pClient(pClient), _m_pNameLabel(nullptr), _m_firstTool(0),
      _m_endTool(0), _m_height(0), _m_slot(TObjectSlot(0)), _m_player(ePlayerNone), _m_hoverTool(-1)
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
        _m_aSlotInfo[slot].m_objTypes = objectSlotTemplates(TObjectSlot(slot));
}

TObjectPaletteWnd::~TObjectPaletteWnd() {}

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

std::string TObjectPaletteWnd::templateName(const TObjectType &type)
{
    const int extra = type.getExtra();
    switch (type.getType()) {
    case ARTIFACT:
        return tableName(akArtifactTraits, extra, [](const TArtifactTraits &t) { return t.m_name; });
    case CREATURE_BANK:
        return plainName(akCreatureBankTypeTraits, kNumCreatureBankTypes, extra);
    case CREATURE_GENERATOR_1:
        if (extra < 0 || extra >= TGenerator::s_kNumGenerator1Types)
            return std::string();
        return plainName(&TGenerator::s_akGenerator1TypeTraits[extra].m_name, 1, 0);
    case CREATURE_GENERATOR_4:
        if (extra < 0 || extra >= TGenerator::s_kNumGenerator4Types)
            return std::string();
        return plainName(&TGenerator::s_akGenerator4TypeTraits[extra].m_name, 1, 0);
    case GARRISON:
        return plainName(TGarrison::s_akTypeTraits, TGarrison::s_kNumTypes, extra);
    case HERO:
        if (extra < 0 || extra >= kNumHeroClasses)
            return std::string();
        return plainName(&THero::s_akClassTraits[extra].m_name, 1, 0);
    case MINE:
        return plainName(TMine::s_akMineTypeTraits, TMine::s_kNumMineTypes, extra);
    case MONSTER:
        return tableName(akCreatureTypeTraits, extra, [](const TCreatureTypeTraits &t) { return t.m_singularName; });
    case RESOURCE:
        return tableName(akGameResourceTypeTraits, extra, [](const TGameResourceTypeTraits &t) { return t.m_name; });
    case TOWN:
        if (extra < 0 || extra >= kNumTownTypes)
            return std::string();
        return plainName(&TTown::s_akTypeTraits[extra].m_name, 1, 0);
    default:
        return tableName(akAdvObjectTypeTraits, type.getType(), [](const TAdvObjectTypeTraits &t) { return t.m_name; });
    }
}

CSize TObjectPaletteWnd::fitPicture(int w, int h)
{
    CV_ASSERT(w > 0 && h > 0);
    int fw = std::min(w, kPictureArea), fh = std::min(h, kPictureArea);
    if (w < h)
        fw = std::max(1, w * fh / h);
    else
        fh = std::max(1, h * fw / w);
    return CSize(fw, fh);
}

int TObjectPaletteWnd::_computeRows() const
{
    return (static_cast<int>(_m_aSlotInfo[_m_slot].m_objTypes.size()) + 2) / 3;
}

int TObjectPaletteWnd::_clientHeight() const
{
    CRect r;
    GetClientRect(&r);
    return std::max(r.Height(), kCell);
}

void TObjectPaletteWnd::_removeAllTools()
{
    _m_firstTool = 0;
    _m_endTool = 0;
    _m_abCanCreate.clear();
}

void TObjectPaletteWnd::_setupTools(int height)
{
    CV_ASSERT(height > 0);
    const int scroll = _m_aSlotInfo[_m_slot].m_scrollPos;
    const int firstRow = scroll / kCell;
    int endRow = (scroll + height + kCell - 1) / kCell;
    if (firstRow >= _computeRows())
        return;
    if (endRow - firstRow < 2)
        endRow = firstRow + 2;
    const int numTypes = static_cast<int>(_m_aSlotInfo[_m_slot].m_objTypes.size());
    _m_firstTool = 3 * firstRow;
    _m_endTool = std::min(3 * endRow, numTypes);
    _m_abCanCreate.clear();
    for (int i = _m_firstTool; i < _m_endTool; ++i)
        _m_abCanCreate.push_back(_m_pClient->onPaletteCanCreateObject(this, *_m_aSlotInfo[_m_slot].m_objTypes[i]));
}

// The adjustment spans the slot's rows, one page being the window's height;
// its value is the slot's own scroll position, kept within the range.
void TObjectPaletteWnd::_resetAdjustment(int height)
{
    const double upper = std::max(_computeRows() * kCell - 1, 0);
    const double value =
        std::min<double>(_m_aSlotInfo[_m_slot].m_scrollPos, std::max(0.0, upper - height + 1));
    _m_vAdjust->lower = 0;
    _m_vAdjust->upper = upper;
    _m_vAdjust->page_size = height;
    _m_vAdjust->page_increment = height;
    _m_vAdjust->step_increment = kCell;
    _m_vAdjust->value = value;
    _m_aSlotInfo[_m_slot].m_scrollPos = static_cast<int>(value);
    _m_lastScrollPos = static_cast<int>(value);
    gtk_adjustment_changed(_m_vAdjust);
    gtk_adjustment_value_changed(_m_vAdjust);
}

void TObjectPaletteWnd::OnSize(unsigned, int cx, int cy)
{
    if (cx <= 0 || cy <= 0 || !_m_hWnd || !gtk_widget_get_window(_m_hWnd))
        return;
    const int height = std::max(cy, kCell);
    _removeAllTools();
    _m_height = height;
    _m_picture.assign(static_cast<size_t>(kWidth) * height, kWhite565);
    _m_scratch.assign(static_cast<size_t>(kWidth) * height, kWhite565);
    _resetAdjustment(height);
    _setupTools(height);
}

void TObjectPaletteWnd::setSlot(TObjectSlot newSlot)
{
    CV_ASSERT(newSlot >= 0 && newSlot < kNumObjectSlots);
    if (newSlot == _m_slot)
        return;
    _removeAllTools();
    _m_slot = newSlot;
    const int height = _clientHeight();
    _resetAdjustment(height);
    _setupTools(height);
    OnPaint();
}

void TObjectPaletteWnd::setPlayer(TPlayer newPlayer)
{
    CV_ASSERT(newPlayer >= ePlayerNone && newPlayer < kNumPlayers);
    if (newPlayer == _m_player)
        return;
    _m_player = newPlayer;
    for (int i = _m_firstTool; i < _m_endTool; ++i)
        _m_abCanCreate[i - _m_firstTool] =
            _m_pClient->onPaletteCanCreateObject(this, *_m_aSlotInfo[_m_slot].m_objTypes[i]);
    OnPaint();
}

void TObjectPaletteWnd::OnVScroll(unsigned code)
{
    CV_ASSERT(_m_vAdjust);
    if (code != 42 && code != 43)
        return;
    const int value = static_cast<int>(gtk_adjustment_get_value(_m_vAdjust));
    if (value != _m_lastScrollPos) {
        _removeAllTools();
        _m_aSlotInfo[_m_slot].m_scrollPos = value;
        _m_lastScrollPos = value;
        _setupTools(std::max(static_cast<int>(gtk_adjustment_get_page_size(_m_vAdjust)), 1));
        OnPaint();
    }
    _m_lastScrollPos = value;
}

void TObjectPaletteWnd::OnPaint()
{
    OnPaint(CRect(0, 0, kWidth, _m_height));
}

void TObjectPaletteWnd::_drawCell(int index, int left, int top)
{
    const std::vector<const TObjectType *> &types = _m_aSlotInfo[_m_slot].m_objTypes;
    uint16_t *const picture = _m_picture.data();
    auto fillCell = [&](uint16_t colour) {
        for (int y = std::max(top, 0); y < std::min(top + kCell, _m_height); ++y)
            std::fill(picture + y * kWidth + left, picture + y * kWidth + left + kCell, colour);
    };
    if (index >= static_cast<int>(types.size())) {
        fillCell(kBlack565);
        return;
    }
    const bool bCanCreate =
        index >= _m_firstTool && index < _m_endTool ? _m_abCanCreate[index - _m_firstTool] : false;
    const uint16_t background = bCanCreate ? kWhite565 : kBlack565;
    fillCell(background);

    const TObjectType &type = *types[index];
    TObjectSpritePtr pSprite(type);
    CV_ASSERT(pSprite.get());
    if (pSprite->GetWidth() <= 0 || pSprite->GetHeight() <= 0 || pSprite->GetNumFrames(0) <= 0)
        return;
    const int height = _m_height;
    // The picture goes into the scratch area's top-left corner, cut off at
    // its edges; only what lies inside is scaled.
    const int w = std::min(pSprite->GetWidth(), kWidth), h = std::min(pSprite->GetHeight(), height);
    for (int y = 0; y < h; ++y)
        std::fill(&_m_scratch[y * kWidth], &_m_scratch[y * kWidth] + w, background);
    uint16_t *const scratch = _m_scratch.data();
    const int pitch = kWidth * 2;
    const int sw = pSprite->GetWidth(), sh = pSprite->GetHeight();
    const TColor flagColour = akPlayerColor[_m_player + 1];

    const bool bHero = type.getType() == HERO || type.getType() == RANDOM_HERO;
    const CSprite *pFlag = nullptr;
    std::unique_ptr<THeroFlagSpritePtr> flag;
    if (bHero && _m_player != ePlayerNone) {
        flag.reset(new THeroFlagSpritePtr(_m_player));
        if (flag->get() && flag->get()->GetNumFrames(0) > 0)
            pFlag = flag->get();
    }
    pSprite->DrawAdvObjShadow(0, 0, 0, sw, sh, scratch, 0, 0, kWidth, height, pitch, false);
    if (pFlag)
        pFlag->DrawAdvObjShadow(0, 0, 0, pFlag->GetWidth(), pFlag->GetHeight(), scratch, 0, 0, kWidth, height, pitch,
                                false);
    if (bCanCreate)
        pSprite->DrawAdvObjWithFlag(0, 0, 0, sw, sh, scratch, 0, 0, kWidth, height, pitch, flagColour, false);
    else
        pSprite->DrawAdvObjWithFlagAlpha(0, 0, 0, sw, sh, scratch, 0, 0, kWidth, height, pitch, flagColour, false);
    if (pFlag) {
        if (bCanCreate)
            pFlag->DrawAdvObjWithFlag(0, 0, 0, pFlag->GetWidth(), pFlag->GetHeight(), scratch, 0, 0, kWidth, height,
                                      pitch, 0, false);
        else
            pFlag->DrawAdvObjWithFlagAlpha(0, 0, 0, pFlag->GetWidth(), pFlag->GetHeight(), scratch, 0, 0, kWidth,
                                           height, pitch, 0, false);
    }

    // Scaled by nearest neighbour, centred in the cell less its border.
    const CSize fit = fitPicture(w, h);
    const int x0 = left + 1 + (kPictureArea - fit.cx) / 2, y0 = top + 1 + (kPictureArea - fit.cy) / 2;
    for (int y = 0; y < fit.cy; ++y) {
        const int py = y0 + y;
        if (py < 0 || py >= _m_height)
            continue;
        const uint16_t *src = scratch + (y * h / fit.cy) * kWidth;
        uint16_t *dst = picture + py * kWidth + x0;
        for (int x = 0; x < fit.cx; ++x)
            dst[x] = src[x * w / fit.cx];
    }
}

void TObjectPaletteWnd::OnPaint(const CRect &rect)
{
    CV_ASSERT(_m_vAdjust);
    CV_ASSERT(_m_hWnd);
    if (_m_picture.empty() || !gtk_widget_get_window(_m_hWnd))
        return;
    const int scroll = static_cast<int>(gtk_adjustment_get_value(_m_vAdjust));
    const int firstRow = std::max(0, (scroll + rect.top) / kCell);
    const int endRow = (scroll + rect.bottom + kCell - 1) / kCell;
    std::fill(_m_picture.begin(), _m_picture.end(), kWhite565);
    for (int row = firstRow; row < endRow; ++row)
        for (int col = 0; col < 3; ++col)
            _drawCell(row * 3 + col, col * kCell, row * kCell - scroll);
    drawPicture565(_m_hWnd, _m_picture.data(), kWidth, _m_height, kWidth * 2, rect.left, rect.top, rect.right,
                   rect.bottom);
}

int TObjectPaletteWnd::hitTest(CPoint point) const
{
    if (point.x < 0 || point.x >= kWidth)
        return -1;
    const int scroll = static_cast<int>(gtk_adjustment_get_value(_m_vAdjust));
    const int y = point.y + scroll;
    if (y < 0)
        return -1;
    const int index = (y / kCell) * 3 + point.x / kCell;
    return index < static_cast<int>(_m_aSlotInfo[_m_slot].m_objTypes.size()) ? index : -1;
}

void TObjectPaletteWnd::OnLButtonDown(unsigned, CPoint point)
{
    CV_ASSERT(_m_pClient);
    CV_ASSERT(_m_vAdjust);
    const int index = hitTest(point);
    if (index >= 0)
        _m_pClient->onPaletteGrabObject(this, *_m_aSlotInfo[_m_slot].m_objTypes[index]);
}

void TObjectPaletteWnd::OnMouseMove(unsigned, CPoint point)
{
    const int index = hitTest(point);
    if (index == _m_hoverTool)
        return;
    OnToolTipNeedText(index < 0 ? static_cast<unsigned>(_m_aSlotInfo[_m_slot].m_objTypes.size())
                                : static_cast<unsigned>(index));
    _m_hoverTool = index;
    GdkWindow *window = gtk_widget_get_window(_m_hWnd);
    if (window)
        gdk_window_set_cursor(window, index >= 0 ? hOpenHandCursor : nullptr);
}

void TObjectPaletteWnd::OnMouseLeave()
{
    gtk_label_set_text(_m_pNameLabel, "");
    _m_hoverTool = -1;
}

bool TObjectPaletteWnd::OnToolTipNeedText(unsigned index)
{
    const std::vector<const TObjectType *> &types = _m_aSlotInfo[_m_slot].m_objTypes;
    if (index >= types.size()) {
        gtk_label_set_text(_m_pNameLabel, "");
        return false;
    }
    gtk_label_set_text(_m_pNameLabel, gameTextToUtf8(templateName(*types[index]).c_str()).c_str());
    return true;
}
