#include "ArmyDlg.h"

#include "DialogText.h"
#include "DialogWindows.h"
#include "InterfaceCheck.h"

#include "Assert.h"
#include "MapEditorText.h"
#include "ObjectRules.h"
#include "cppbridge.h"

#include <cstdio>
#include <vector>

namespace {

// The base names of the fourteen handlers, in blocking order: the seven
// type entries, then the seven quantity fields.
const char *const kTypeHandlers[TArmyDlg::_s_kNumCreatureStacks] = {
    "on_creature_slot0_type_entry_changed", "on_creature_slot1_type_entry_changed",
    "on_creature_slot2_type_entry_changed", "on_creature_slot3_type_entry_changed",
    "on_creature_slot4_type_entry_changed", "on_creature_slot5_type_entry_changed",
    "on_creature_slot6_type_entry_changed"};
const char *const kTypeEntries[TArmyDlg::_s_kNumCreatureStacks] = {
    "creature_slot0_type_entry", "creature_slot1_type_entry", "creature_slot2_type_entry",
    "creature_slot3_type_entry", "creature_slot4_type_entry", "creature_slot5_type_entry",
    "creature_slot6_type_entry"};
const char *const kQuantityHandlers[TArmyDlg::_s_kNumCreatureStacks] = {
    "on_creature_slot0_quantity_changed", "on_creature_slot1_quantity_changed",
    "on_creature_slot2_quantity_changed", "on_creature_slot3_quantity_changed",
    "on_creature_slot4_quantity_changed", "on_creature_slot5_quantity_changed",
    "on_creature_slot6_quantity_changed"};
const char *const kQuantityFields[TArmyDlg::_s_kNumCreatureStacks] = {
    "creature_slot0_quantity", "creature_slot1_quantity", "creature_slot2_quantity", "creature_slot3_quantity",
    "creature_slot4_quantity", "creature_slot5_quantity", "creature_slot6_quantity"};

// The rows of every creature list: "none", then creatures 0..117 by number.
const std::vector<std::string> &creatureRows()
{
    static std::vector<std::string> rows;
    if (rows.empty()) {
        rows.push_back(kSelNoneStr);
        for (int c = 0; c < kNumCreatureTypes; ++c)
            rows.push_back(akCreatureTypeTraits[c].m_singularName != nullptr ? akCreatureTypeTraits[c].m_singularName
                                                                             : "");
    }
    return rows;
}

const char *const kDlgKey = "cv-army-dlg";
const char *const kStackKey = "cv-army-stack";
const char *const kOutputKey = "cv-army-output";
const char *const kRowsKey = "cv-army-rows";

// The spin button writes its value into the field whenever it updates
// itself (as the field loses the focus, for one); an empty stack's field
// stays empty.
gboolean onQuantityOutput(GtkSpinButton *spin, gpointer)
{
    const TArmyDlg *dlg = static_cast<const TArmyDlg *>(g_object_get_data(G_OBJECT(spin), kDlgKey));
    if (dlg == nullptr)
        return FALSE;
    const unsigned int stack = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(spin), kStackKey));
    return dlg->getRules().isQuantityEditable(stack) ? FALSE : TRUE;
}

int rowOfType(TCreatureType type)
{
    CV_ASSERT(type >= eCreatureNone && type < kNumCreatureTypes);
    return static_cast<int>(type) + 1;
}

} // namespace

TArmyDlg::TArmyDlg(const TArmy &army, const char *prefix) : TArmyDlg(this, army, prefix)
{
}

TArmyDlg::TArmyDlg(TArmyDlgClient *pClient, const TArmy &army, const char *prefix)
    : _m_rules((CV_ASSERT(pClient != nullptr), pClient)), _m_prefix(prefix),
      _m_pOrigArmy(&army)
{
    for (unsigned int n = 0; n < _s_kNumCreatureStacks; ++n) {
        char name[50];
        std::snprintf(name, sizeof name, "creature_slot%u_type", n);
        _m_aTypeCombo[n] = GTK_COMBO(army_widget(name));
        std::snprintf(name, sizeof name, "creature_slot%u_quantity", n);
        _m_aQtySpin[n] = GTK_SPIN_BUTTON(army_widget(name));
        GObject *spin = G_OBJECT(_m_aQtySpin[n]);
        if (g_object_get_data(spin, kOutputKey) == nullptr) {
            g_object_set_data(spin, kOutputKey, GINT_TO_POINTER(1));
            g_signal_connect(spin, "output", G_CALLBACK(onQuantityOutput), nullptr);
        }
        g_object_set_data(spin, kStackKey, GUINT_TO_POINTER(n));
        g_object_set_data(spin, kDlgKey, this);
    }
    OnInitDialog();
}

TArmyDlg::~TArmyDlg()
{
    for (GtkSpinButton *spin : _m_aQtySpin)
        if (g_object_get_data(G_OBJECT(spin), kDlgKey) == this)
            g_object_set_data(G_OBJECT(spin), kDlgKey, nullptr);
}

void TArmyDlg::onNumOccupiedStacksChanged(unsigned int, unsigned int)
{
}

GtkWidget *TArmyDlg::army_widget(const char *name) const
{
    return _widget((_m_prefix + name).c_str());
}

GCallback TArmyDlg::get_army_func(const char *name) const
{
    const std::string full = _m_prefix + name;
    GCallback handler = findHandler(full.c_str());
    CV_ASSERT_TEXT(handler != nullptr, "retval != __null");
    return handler;
}

void TArmyDlg::disableArmyDlgSignals()
{
    for (unsigned int n = 0; n < _s_kNumCreatureStacks; ++n)
        g_signal_handlers_block_by_func(army_widget(kTypeEntries[n]),
                                        reinterpret_cast<gpointer>(get_army_func(kTypeHandlers[n])), nullptr);
    for (unsigned int n = 0; n < _s_kNumCreatureStacks; ++n)
        g_signal_handlers_block_by_func(army_widget(kQuantityFields[n]),
                                        reinterpret_cast<gpointer>(get_army_func(kQuantityHandlers[n])), nullptr);
}

void TArmyDlg::enableArmyDlgSignals()
{
    for (unsigned int n = 0; n < _s_kNumCreatureStacks; ++n)
        g_signal_handlers_unblock_by_func(army_widget(kTypeEntries[n]),
                                          reinterpret_cast<gpointer>(get_army_func(kTypeHandlers[n])), nullptr);
    for (unsigned int n = 0; n < _s_kNumCreatureStacks; ++n)
        g_signal_handlers_unblock_by_func(army_widget(kQuantityFields[n]),
                                          reinterpret_cast<gpointer>(get_army_func(kQuantityHandlers[n])), nullptr);
}

bool TArmyDlg::OnInitDialog()
{
    disableArmyDlgSignals();
    _m_rules.init(*_m_pOrigArmy);
    for (unsigned int n = 0; n < _s_kNumCreatureStacks; ++n) {
        // The rows never change during a run: a list is filled once.
        GObject *combo = G_OBJECT(_m_aTypeCombo[n]);
        if (g_object_get_data(combo, kRowsKey) == nullptr) {
            char name[50];
            std::snprintf(name, sizeof name, "%screature_slot%u_type", _m_prefix.c_str(), n);
            fillCombo(name, creatureRows());
            g_object_set_data(combo, kRowsKey, GINT_TO_POINTER(1));
        }
        GtkEntry *entry = GTK_ENTRY(_m_aQtySpin[n]);
        gtk_entry_set_max_length(entry, static_cast<gint>(TDigits<9999>::getDigits()));
        gtk_spin_button_set_range(_m_aQtySpin[n], 1, TCreatureStack::s_kMaxQuantity);
        gtk_spin_button_set_increments(_m_aQtySpin[n], 1, 10);
    }
    enableArmyDlgSignals();
    EnableWindow(true);
    return true;
}

void TArmyDlg::EnableWindow(bool bEnable)
{
    disableArmyDlgSignals();
    _m_rules.enable(bEnable);
    _showAllStacks();
    enableArmyDlgSignals();
}

void TArmyDlg::_showQuantity(unsigned int stackNum)
{
    GtkSpinButton *spin = _m_aQtySpin[stackNum];
    const bool editable = _m_rules.isQuantityEditable(stackNum);
    if (editable)
        gtk_spin_button_set_value(spin, _m_rules.getQuantity(stackNum) > 0 ? _m_rules.getQuantity(stackNum) : 1);
    gtk_entry_set_text(GTK_ENTRY(spin), _m_rules.shownText(stackNum).c_str());
    gtk_widget_set_sensitive(GTK_WIDGET(spin), editable ? TRUE : FALSE);
}

void TArmyDlg::_showStack(unsigned int stackNum)
{
    char name[50];
    std::snprintf(name, sizeof name, "%screature_slot%u_type", _m_prefix.c_str(), stackNum);
    setComboSelection(name, rowOfType(_m_rules.shownType(stackNum)));
    gtk_widget_set_sensitive(GTK_WIDGET(_m_aTypeCombo[stackNum]), _m_rules.isEnabled() ? TRUE : FALSE);
    _showQuantity(stackNum);
}

void TArmyDlg::_showAllStacks()
{
    for (unsigned int n = 0; n < _s_kNumCreatureStacks; ++n)
        _showStack(n);
}

void TArmyDlg::_onSelChangeTypeCombo(unsigned int stackNum)
{
    CV_ASSERT(stackNum < _s_kNumCreatureStacks);
    if (!_m_rules.isEnabled())
        return;
    const int row = getCurrentSelection(GTK_LIST(_m_aTypeCombo[stackNum]->list));
    // A text that matches no row leaves the stack as it was.
    if (row < 0 || row > kNumCreatureTypes)
        return;
    disableArmyDlgSignals();
    _m_rules.selectType(stackNum, TCreatureType(row - 1));
    _showQuantity(stackNum);
    enableArmyDlgSignals();
}

void TArmyDlg::_onKillFocusQtyEdit(unsigned int stackNum)
{
    CV_ASSERT(stackNum < _s_kNumCreatureStacks);
    if (!_m_rules.isEnabled())
        return;
    const std::string text = gtk_entry_get_text(GTK_ENTRY(_m_aQtySpin[stackNum]));
    const bool wasOccupied = _m_rules.isOccupied(stackNum);
    _m_rules.editQuantity(stackNum, text);
    // An emptied stack shows "none" and an empty field; a field of an empty
    // stack that the spin button refilled (as focus leaves it) is emptied.
    if (wasOccupied != _m_rules.isOccupied(stackNum) || (!wasOccupied && !text.empty())) {
        disableArmyDlgSignals();
        _showStack(stackNum);
        enableArmyDlgSignals();
    }
}

void TArmyDlg::OnOK()
{
    if (_m_rules.isEnabled()) {
        disableArmyDlgSignals();
        _m_rules.retrieveQuantities();
        _showAllStacks();
        enableArmyDlgSignals();
    }
    _m_rules.ok();
}

void runArmyDlgHandlerOn(const char *handler, TArmyDlg *pDlg, void (TArmyDlg::*operation)())
{
    if (pDlg == nullptr)
        return;
    guardHandler(handler, [&] { (pDlg->*operation)(); });
}
