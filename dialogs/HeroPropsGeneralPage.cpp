#include "HeroPropsGeneralPage.h"

#include "DialogWindows.h"
#include "HeroPropsSheet.h"

#include "Assert.h"
#include "Bitmap.h"
#include "Error.h"
#include "MapEditorText.h"
#include "ResourceManager.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <cstdio>
#include <map>
#include <vector>

namespace {

const char *const kName = "hero_name";
const char *const kNameCustomize = "hero_name_customize";
const char *const kPortrait = "hero_portrait";
const char *const kPortraitScroll = "hero_portrait_scroll";
const char *const kPortraitCustomize = "hero_portrait_customize";
const char *const kExpCombo = "hero_exp_combo";
const char *const kExpEntry = "hero_exp_combo_entry";
const char *const kPatrolCombo = "hero_patrol_combo";
const char *const kPlayerCombo = "hero_player_combo";
const char *const kIdentityCombo = "hero_identity_combo";
const char *const kOwnerLabel = "hero_owner_label";
const char *const kClassLabel = "hero_class_label";

// The page whose portraits the strip shows (one general page exists at a
// time).
THeroPropsGeneralPage *s_pPortraitPage = nullptr;

GtkAdjustment *portraitAdjustment()
{
    GtkAdjustment *adj = gtk_range_get_adjustment(GTK_RANGE(_widget(kPortraitScroll)));
    CV_ASSERT_TEXT(adj != nullptr, "adj != __null");
    return adj;
}

const std::vector<std::string> &patrolTexts()
{
    static std::vector<std::string> texts;
    if (texts.empty()) {
        const char *const all[THeroGeneralRules::s_kNumPatrolRows] = {
            kSelNoneStr,            kStandStillStr,         kRadiusOneSquareStr,    kRadiusTwoSquaresStr,
            kRadiusThreeSquaresStr, kRadiusFourSquaresStr,  kRadiusFiveSquaresStr,  kRadiusSixSquaresStr,
            kRadiusSevenSquaresStr, kRadiusEightSquaresStr, kRadiusNineSquaresStr,  kRadiusTenSquaresStr};
        for (const char *t : all)
            texts.push_back(t);
    }
    return texts;
}

void setEntryTextRaw(const char *name, const std::string &gameText)
{
    TFillGuard guard;
    setEntryGameText(name, gameText);
}

THeroPropsGeneralPage *runningGeneralPage()
{
    if (heroPropsSheetModal == nullptr || TFillGuard::isFilling())
        return nullptr;
    return heroPropsSheetModal->_getPGeneralPage();
}

template <class F>
void onGeneralPage(const char *handler, F body)
{
    THeroPropsGeneralPage *page = runningGeneralPage();
    if (page != nullptr)
        guardHandler(handler, [&] { body(page); });
}

// The rows of a combo filled with names, and the row whose item is value.
int rowOf(const std::vector<int> &items, int value)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == value)
            return static_cast<int>(i);
    return -1;
}

struct TPortraitPixbufs {
    GdkPixbuf *a[kNumHeroPortraits] = {};
    bool loaded = false;
};

TPortraitPixbufs &portraitPixbufs()
{
    static TPortraitPixbufs p;
    return p;
}

// A new pixbuf holding the picture.
GdkPixbuf *drawPortrait(Bitmap816 &bitmap)
{
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    std::vector<unsigned short> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    bitmap.Draw(0, 0, w, h, pixels.data(), 0, 0, w, h, w * 2, false);
    GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    if (pixbuf == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    guchar *rows = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < h; ++y)
        widenRgb565(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w), w, rows + y * stride);
    return pixbuf;
}

// The pictures are held while the portraits load, so that portraits that
// come to one picture (every missing portrait comes to the default picture)
// share its one pixbuf.
void loadPortraits()
{
    TPortraitPixbufs &p = portraitPixbufs();
    if (p.loaded)
        return;
    struct THeld {
        std::vector<Bitmap816 *> bitmaps;
        ~THeld()
        {
            for (Bitmap816 *b : bitmaps)
                ResourceManager::Dispose(b);
        }
    } held;
    std::map<const Bitmap816 *, GdkPixbuf *> drawn;
    for (int i = 0; i < kNumHeroPortraits; ++i) {
        if (p.a[i] != nullptr)
            continue;
        const char *name = akHeroTraits[i].m_portraitName;
        Bitmap816 *bitmap = ResourceManager::GetBitmap816(name);
        if (bitmap == nullptr)
            throw TRuntimeError(__FILE__, __LINE__,
                                std::string("Failed to load portrait bitmap:  \"") + name + "\".");
        held.bitmaps.push_back(bitmap);
        GdkPixbuf *&pixbuf = drawn[bitmap];
        if (pixbuf == nullptr)
            pixbuf = drawPortrait(*bitmap);
        else
            g_object_ref(pixbuf);
        p.a[i] = pixbuf;
    }
    p.loaded = true;
}

} // namespace

GdkPixbuf *heroPortraitPixbuf(int portrait)
{
    CV_ASSERT(THeroGeneralRules::isValidPortrait(portrait));
    loadPortraits();
    return portraitPixbufs().a[portrait];
}

void releaseHeroPortraits()
{
    TPortraitPixbufs &p = portraitPixbufs();
    for (GdkPixbuf *&pixbuf : p.a) {
        if (pixbuf != nullptr)
            g_object_unref(pixbuf);
        pixbuf = nullptr;
    }
    p.loaded = false;
}

// ---------------------------------------------------------------------------
// THeroPropsGeneralPage

THeroPropsGeneralPage::THeroPropsGeneralPage(unsigned int, THeroPropsGeneralPageParentSheet *pParentSheet,
                                             const THero &hero)
    : _m_pParentSheet(pParentSheet), _m_hero(hero), _m_rules(pParentSheet, hero), _m_bModified(false)
{
    loadPortraits();
    s_pPortraitPage = this;
}

THeroPropsGeneralPage::~THeroPropsGeneralPage()
{
    if (xml_obj != nullptr)
        g_signal_handlers_disconnect_by_func(portraitAdjustment(),
                                             reinterpret_cast<gpointer>(onPortraitScrollValueChanged), nullptr);
    if (s_pPortraitPage == this)
        s_pPortraitPage = nullptr;
}

void THeroPropsGeneralPage::_showPortrait(int portrait)
{
    GtkImage *image = GTK_IMAGE(_widget(kPortrait));
    if (THeroGeneralRules::isValidPortrait(portrait))
        gtk_image_set_from_pixbuf(image, heroPortraitPixbuf(portrait));
    else
        gtk_image_clear(image);
}

void THeroPropsGeneralPage::_showName()
{
    setEntryTextRaw(kName, _m_rules.shownName());
    enableWidget(kName, _m_rules.isNameCustomized());
}

bool THeroPropsGeneralPage::OnInitDialog()
{
    TFillGuard guard;
    _m_bModified = false;
    _m_rules.init(_m_hero.getClass(), _m_hero.getProtoNum());

    setToggle(kNameCustomize, _m_rules.isNameCustomized());
    setToggle(kPortraitCustomize, _m_rules.isPortraitCustomized());

    GtkEntry *name = GTK_ENTRY(_widget(kName));
    gtk_entry_set_max_length(name, static_cast<gint>(THeroPrototype::s_kMaxNameLen));
    guardOneLineEntry(kName);
    _showName();

    std::vector<std::string> presets;
    for (int value : THeroGeneralRules::s_akExperiencePresets)
        presets.push_back(std::to_string(value));
    fillCombo(kExpCombo, presets);
    gtk_entry_set_max_length(GTK_ENTRY(_widget(kExpEntry)), static_cast<gint>(THeroGeneralRules::s_kMaxExperienceDigits));
    setEntryGameText(kExpEntry, _m_rules.experienceText());

    GtkAdjustment *adj = portraitAdjustment();
    g_signal_handlers_disconnect_by_func(adj, reinterpret_cast<gpointer>(onPortraitScrollValueChanged), nullptr);
    gtk_range_set_range(GTK_RANGE(_widget(kPortraitScroll)), 0, THeroGeneralRules::s_kNumPortraits - 1);
    gtk_adjustment_set_value(adj, _m_rules.stripPosition());
    _showPortrait(_m_rules.shownPortrait());
    g_signal_connect(adj, "value-changed", G_CALLBACK(onPortraitScrollValueChanged), nullptr);
    enableWidget(kPortraitScroll, _m_rules.isPortraitCustomized());

    fillCombo(kPatrolCombo, patrolTexts());
    setComboSelection(kPatrolCombo, _m_rules.patrolRow());
    if (_m_rules.patrolRow() < 0)
        gtk_entry_set_text(GTK_ENTRY(GTK_COMBO(_widget(kPatrolCombo))->entry), _m_rules.patrolTextWithoutRow().c_str());

    gtk_widget_show(_widget(kOwnerLabel));
    gtk_widget_hide(_widget(kClassLabel));
    return true;
}

void THeroPropsGeneralPage::OnOK()
{
    _m_rules.ok(getEntryGameText(kExpEntry), getComboSelection(kPatrolCombo));
    _markModified(_m_rules.wasModified());
}

void THeroPropsGeneralPage::OnChangeNameEdit()
{
    _m_rules.editName(getEntryGameText(kName));
}

void THeroPropsGeneralPage::OnCustomizeNameCheck()
{
    _m_rules.customizeName(isChecked(kNameCustomize));
    _showName();
}

void THeroPropsGeneralPage::OnCustomizePortraitCheck()
{
    _m_rules.customizePortrait(isChecked(kPortraitCustomize));
    {
        TFillGuard guard;
        gtk_adjustment_set_value(portraitAdjustment(), _m_rules.stripPosition());
    }
    _showPortrait(_m_rules.shownPortrait());
    enableWidget(kPortraitScroll, _m_rules.isPortraitCustomized());
}

void THeroPropsGeneralPage::onPortraitScrollValue(double value)
{
    const int portrait = static_cast<int>(value);
    if (portrait == _m_rules.shownPortrait())
        return;
    _m_rules.scrollPortrait(portrait);
    _showPortrait(_m_rules.shownPortrait());
}

void THeroPropsGeneralPage::_showIdentity(THeroClass heroClass, unsigned int protoNum)
{
    _m_rules.setIdentity(heroClass, protoNum);
    if (!_m_rules.isNameCustomized())
        _showName();
    if (!_m_rules.isPortraitCustomized()) {
        {
            TFillGuard guard;
            gtk_adjustment_set_value(portraitAdjustment(), _m_rules.stripPosition());
        }
        _showPortrait(_m_rules.shownPortrait());
    }
}

void THeroPropsGeneralPage::_fillOwnerCombo(const std::bitset<8> &mask, TPlayer owner)
{
    TFillGuard guard;
    std::vector<std::string> names;
    _m_ownerRows.clear();
    for (int p = 0; p < kNumPlayers; ++p) {
        if (!mask.test(static_cast<size_t>(p)))
            continue;
        names.push_back(akPlayerTraits[p].m_name != nullptr ? akPlayerTraits[p].m_name : "");
        _m_ownerRows.push_back(p);
    }
    fillCombo(kPlayerCombo, names);
    const int row = rowOf(_m_ownerRows, owner);
    CV_ASSERT(row >= 0);
    setComboSelection(kPlayerCombo, row);
    enableWidget(kPlayerCombo, true);
}

void THeroPropsGeneralPage::_fillIdentityCombo(THeroClass heroClass, const std::set<unsigned int> &protoNums,
                                               unsigned int protoNum)
{
    TFillGuard guard;
    const THero::TClassTraits &traits = THero::s_akClassTraits[heroClass];
    std::vector<std::string> names;
    _m_identityItemData.clear();
    for (unsigned int n : protoNums) {
        if (n >= traits.m_numPrototypes)
            continue;
        names.push_back(traits.m_aPrototypes[n].getName());
        _m_identityItemData.push_back(static_cast<int>(n));
    }
    fillCombo(kIdentityCombo, names);
    const int row = rowOf(_m_identityItemData, static_cast<int>(protoNum));
    CV_ASSERT(row >= 0);
    setComboSelection(kIdentityCombo, row);
    enableWidget(kIdentityCombo, true);
}

TPlayer THeroPropsGeneralPage::_selectedOwner(const std::bitset<8> &mask) const
{
    const int row = getComboSelection(kPlayerCombo);
    CV_ASSERT(row >= 0 && static_cast<size_t>(row) < _m_ownerRows.size());
    const int owner = _m_ownerRows[static_cast<size_t>(row)];
    CV_ASSERT(owner >= 0 && owner < kNumPlayers && mask.test(static_cast<size_t>(owner)));
    return TPlayer(owner);
}

// ---------------------------------------------------------------------------
// TRandomHeroPropsGeneralPage

namespace {

std::bitset<8> withOwner(std::bitset<8> mask, TPlayer owner)
{
    if (owner >= 0 && owner < kNumPlayers)
        mask.set(static_cast<size_t>(owner));
    return mask;
}

} // namespace

TRandomHeroPropsGeneralPage::TRandomHeroPropsGeneralPage(THeroPropsGeneralPageParentSheet *pParentSheet,
                                                         const TRandomHero &hero,
                                                         const std::bitset<8> &availableOwners)
    : THeroPropsGeneralPage(0, pParentSheet, hero), _m_randomHero(hero),
      _m_availableOwnersMask(withOwner(availableOwners, hero.getOwner())), _m_owner(hero.getOwner())
{
}

bool TRandomHeroPropsGeneralPage::OnInitDialog()
{
    _m_owner = _m_randomHero.getOwner();
    const bool result = THeroPropsGeneralPage::OnInitDialog();
    _fillOwnerCombo(_m_availableOwnersMask, _m_owner);
    TFillGuard guard;
    fillCombo(kIdentityCombo, {_m_rules.getPrototype().getName()});
    setComboSelection(kIdentityCombo, 0);
    enableWidget(kIdentityCombo, false);
    return result;
}

void TRandomHeroPropsGeneralPage::OnOK()
{
    THeroPropsGeneralPage::OnOK();
    _m_owner = _selectedOwner(_m_availableOwnersMask);
    _markModified(_m_owner != _m_randomHero.getOwner());
}

// ---------------------------------------------------------------------------
// TNonRandomHeroPropsGeneralPage

namespace {

std::set<unsigned int> withProtoNum(std::set<unsigned int> set, unsigned int protoNum)
{
    CV_ASSERT(set.count(protoNum) == 0);
    set.insert(protoNum);
    return set;
}

} // namespace

TNonRandomHeroPropsGeneralPage::TNonRandomHeroPropsGeneralPage(
    TNonRandomHeroPropsGeneralPageParentSheet *pParentSheet, const TNonRandomHero &hero,
    const std::bitset<8> &availableOwners, const std::set<unsigned int> &availableProtoNums)
    : THeroPropsGeneralPage(0, pParentSheet, hero),
      _m_pNonRandomParentSheet((CV_ASSERT_TEXT(pParentSheet != nullptr, "_m_pParentSheet != __null"), pParentSheet)),
      _m_nonRandomHero(hero), _m_availableOwnersMask(withOwner(availableOwners, hero.getOwner())),
      _m_availableProtoNums(withProtoNum(availableProtoNums, hero.getProtoNum())), _m_owner(hero.getOwner()),
      _m_protoNum(hero.getProtoNum())
{
}

bool TNonRandomHeroPropsGeneralPage::OnInitDialog()
{
    _m_owner = _m_nonRandomHero.getOwner();
    _m_protoNum = _m_nonRandomHero.getProtoNum();
    const bool result = THeroPropsGeneralPage::OnInitDialog();
    _fillOwnerCombo(_m_availableOwnersMask, _m_owner);

    _fillIdentityCombo(_m_nonRandomHero.getClass(), _m_availableProtoNums, _m_protoNum);
    return result;
}

void TNonRandomHeroPropsGeneralPage::OnOK()
{
    THeroPropsGeneralPage::OnOK();
    _m_owner = _selectedOwner(_m_availableOwnersMask);
    _markModified(_m_owner != _m_nonRandomHero.getOwner() || _m_protoNum != _m_nonRandomHero.getProtoNum());
}

void TNonRandomHeroPropsGeneralPage::OnSelChangeIdentityCombo()
{
    const int row = getComboSelection(kIdentityCombo);
    if (row < 0 || static_cast<size_t>(row) >= _m_identityItemData.size())
        return;
    const unsigned int newProtoNum = static_cast<unsigned int>(_m_identityItemData[static_cast<size_t>(row)]);
    CV_ASSERT(newProtoNum < _m_nonRandomHero.getClassTraits().m_numPrototypes);
    if (newProtoNum != _m_protoNum)
        _m_pNonRandomParentSheet->onSetNewProtoNum(newProtoNum);
}

void TNonRandomHeroPropsGeneralPage::setProtoNum(unsigned int newProtoNum)
{
    const int row = getComboSelection(kIdentityCombo);
    CV_ASSERT(row >= 0 && static_cast<size_t>(row) < _m_identityItemData.size() &&
              _m_identityItemData[static_cast<size_t>(row)] == static_cast<int>(newProtoNum));
    _m_protoNum = newProtoNum;
    _showIdentity(_m_nonRandomHero.getClass(), newProtoNum);
}

// ---------------------------------------------------------------------------
// TPrisonPropsGeneralPage

namespace {

TArray<std::set<unsigned int>, 16> withPrisonHero(TArray<std::set<unsigned int>, 16> sets, const TPrison &prison)
{
    const THeroClass heroClass = prison.getClass();
    CV_ASSERT(heroClass >= 0 && heroClass < kNumHeroClasses);
    CV_ASSERT(sets[static_cast<unsigned int>(heroClass)].count(prison.getProtoNum()) == 0);
    sets[static_cast<unsigned int>(heroClass)].insert(prison.getProtoNum());
    return sets;
}

} // namespace

TPrisonPropsGeneralPage::TPrisonPropsGeneralPage(TPrisonPropsGeneralPageParentSheet *pParentSheet,
                                                 const TPrison &prison,
                                                 const TArray<std::set<unsigned int>, 16> &availableProtoNums)
    : THeroPropsGeneralPage(0, pParentSheet, prison),
      _m_pPrisonParentSheet((CV_ASSERT_TEXT(pParentSheet != nullptr, "_m_pParentSheet != __null"), pParentSheet)),
      _m_prison(prison), _m_aAvailableProtoNums(withPrisonHero(availableProtoNums, prison)),
      _m_heroClass(prison.getClass()), _m_protoNum(prison.getProtoNum())
{
}

bool TPrisonPropsGeneralPage::OnInitDialog()
{
    _m_heroClass = _m_prison.getClass();
    _m_protoNum = _m_prison.getProtoNum();
    const bool result = THeroPropsGeneralPage::OnInitDialog();

    TFillGuard guard;
    gtk_widget_hide(_widget(kOwnerLabel));
    gtk_widget_show(_widget(kClassLabel));
    // Classes with a hero to offer: the prison's own always has one.
    std::vector<std::string> names;
    _m_classItemData.clear();
    for (int c = 0; c < kNumHeroClasses; ++c) {
        const THero::TClassTraits &traits = THero::s_akClassTraits[c];
        bool any = false;
        for (unsigned int protoNum : _m_aAvailableProtoNums[static_cast<unsigned int>(c)])
            any = any || protoNum < traits.m_numPrototypes;
        if (!any)
            continue;
        names.push_back(traits.m_name != nullptr ? traits.m_name : "");
        _m_classItemData.push_back(c);
    }
    fillCombo(kPlayerCombo, names);
    const int row = rowOf(_m_classItemData, _m_heroClass);
    CV_ASSERT(row >= 0);
    setComboSelection(kPlayerCombo, row);
    enableWidget(kPlayerCombo, true);
    _fillIdentityCombo();
    return result;
}

void TPrisonPropsGeneralPage::_fillIdentityCombo()
{
    THeroPropsGeneralPage::_fillIdentityCombo(_m_heroClass, _m_aAvailableProtoNums[static_cast<unsigned int>(_m_heroClass)],
                                              _m_protoNum);
}

void TPrisonPropsGeneralPage::OnOK()
{
    THeroPropsGeneralPage::OnOK();
    _markModified(_m_heroClass != _m_prison.getClass() || _m_protoNum != _m_prison.getProtoNum());
}

void TPrisonPropsGeneralPage::OnSelChangeClassCombo()
{
    const int row = getComboSelection(kPlayerCombo);
    if (row < 0 || static_cast<size_t>(row) >= _m_classItemData.size())
        return;
    const THeroClass newClass = THeroClass(_m_classItemData[static_cast<size_t>(row)]);
    if (newClass == _m_heroClass)
        return;
    // The new class's first free hero (or the prison's own when it returns
    // to its class).
    unsigned int newProtoNum = _m_prison.getProtoNum();
    if (newClass != _m_prison.getClass())
        for (unsigned int protoNum : _m_aAvailableProtoNums[static_cast<unsigned int>(newClass)])
            if (protoNum < THero::s_akClassTraits[newClass].m_numPrototypes) {
                newProtoNum = protoNum;
                break;
            }
    _m_heroClass = newClass;
    _m_protoNum = newProtoNum;
    _fillIdentityCombo();
    _m_pPrisonParentSheet->onSetNewIdentity(newClass, newProtoNum);
}

void TPrisonPropsGeneralPage::OnSelChangeIdentityCombo()
{
    const int row = getComboSelection(kIdentityCombo);
    if (row < 0 || static_cast<size_t>(row) >= _m_identityItemData.size())
        return;
    const unsigned int newProtoNum = static_cast<unsigned int>(_m_identityItemData[static_cast<size_t>(row)]);
    CV_ASSERT(newProtoNum < THero::s_akClassTraits[_m_heroClass].m_numPrototypes);
    if (newProtoNum != _m_protoNum)
        _m_pPrisonParentSheet->onSetNewIdentity(_m_heroClass, newProtoNum);
}

void TPrisonPropsGeneralPage::setIdentity(THeroClass newHeroClass, unsigned int newProtoNum)
{
    const int classRow = getComboSelection(kPlayerCombo);
    const int identityRow = getComboSelection(kIdentityCombo);
    CV_ASSERT(classRow >= 0 && static_cast<size_t>(classRow) < _m_classItemData.size() &&
              _m_classItemData[static_cast<size_t>(classRow)] == newHeroClass);
    CV_ASSERT(identityRow >= 0 && static_cast<size_t>(identityRow) < _m_identityItemData.size() &&
              _m_identityItemData[static_cast<size_t>(identityRow)] == static_cast<int>(newProtoNum));
    _m_heroClass = newHeroClass;
    _m_protoNum = newProtoNum;
    _showIdentity(newHeroClass, newProtoNum);
}

// ---------------------------------------------------------------------------
// Handlers

extern "C" {

void on_hero_name_changed(GtkEditable *, gpointer)
{
    onGeneralPage("on_hero_name_changed", [](THeroPropsGeneralPage *page) {
        if (page->getRules().isNameCustomized())
            page->OnChangeNameEdit();
    });
}

void on_hero_name_customize_toggled(GtkToggleButton *, gpointer)
{
    onGeneralPage("on_hero_name_customize_toggled", [](THeroPropsGeneralPage *page) { page->OnCustomizeNameCheck(); });
}

void on_hero_portrait_customize_toggled(GtkToggleButton *, gpointer)
{
    onGeneralPage("on_hero_portrait_customize_toggled",
                  [](THeroPropsGeneralPage *page) { page->OnCustomizePortraitCheck(); });
}

void on_hero_exp_combo_entry_insert_text(GtkEditable *editable, gchar *text, gint len, gint *, gpointer)
{
    if (!THeroGeneralRules::mayInsertExperience(text, len))
        g_signal_stop_emission_by_name(editable, "insert-text");
}

void on_hero_player_combo_entry_changed(GtkEditable *, gpointer)
{
    onGeneralPage("on_hero_player_combo_entry_changed",
                  [](THeroPropsGeneralPage *page) { page->OnSelChangePlayerCombo(); });
}

void on_hero_identity_combo_entry_changed(GtkEditable *, gpointer)
{
    onGeneralPage("on_hero_identity_combo_entry_changed",
                  [](THeroPropsGeneralPage *page) { page->OnSelChangeIdentityCombo(); });
}

void onPortraitScrollValueChanged(GtkAdjustment *adjustment, gpointer)
{
    if (s_pPortraitPage == nullptr || TFillGuard::isFilling())
        return;
    THeroPropsGeneralPage *page = s_pPortraitPage;
    const double value = gtk_adjustment_get_value(adjustment);
    guardHandler("onPortraitScrollValueChanged", [&] { page->onPortraitScrollValue(value); });
}
}
