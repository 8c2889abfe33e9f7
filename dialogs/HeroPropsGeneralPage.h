#ifndef CV_DIALOGS_HEROPROPSGENERALPAGE_H
#define CV_DIALOGS_HEROPROPSGENERALPAGE_H

// The general page of the hero sheets: name, portrait, experience and patrol
// ("hero_name", "hero_name_customize", "hero_portrait",
// "hero_portrait_scroll", "hero_portrait_customize", "hero_exp_combo",
// "hero_exp_combo_entry", "hero_patrol_combo"), and per variant the owner
// ("hero_player_combo") and the identity ("hero_identity_combo"); a
// prison's page offers the hero class in "hero_player_combo".
//
// The rules live in THeroGeneralRules; the page moves values between them
// and the widgets. The 130 portraits are drawn once per run of the program
// into pixbufs (RGB565 widened to 8 bits a channel), so they look the same
// at depth 16 and 24.

#include "HeroGeneralRules.h"
#include "HeroSheetParents.h"

#include "CoreTypes.h"
#include "Hero.h"

#include <gtk/gtk.h>

#include <bitset>
#include <set>
#include <vector>

class THeroPropsGeneralPage {
public:
    // The first argument is a page identifier that is not used.
    THeroPropsGeneralPage(unsigned int, THeroPropsGeneralPageParentSheet *pParentSheet, const THero &hero);
    virtual ~THeroPropsGeneralPage();
    THeroPropsGeneralPage(const THeroPropsGeneralPage &) = delete;
    THeroPropsGeneralPage &operator=(const THeroPropsGeneralPage &) = delete;

    virtual void OnOK();
    virtual bool OnInitDialog();

    bool getBCustomName() const { return _m_rules.getBCustomName(); }
    bool getBCustomPortrait() const { return _m_rules.getBCustomPortrait(); }
    std::string getName() const { return _m_rules.getName(); }
    int getPortrait() const { return _m_rules.getPortrait(); }
    int getExperience() const { return _m_rules.getExperience(); }
    int getPatrol() const { return _m_rules.getPatrol(); }
    bool wasModified() const { return _m_bModified; }
    // Whether the page's condition against OK holds (a customised blank name).
    bool blocksOK() const { return _m_rules.blocksOK(); }
    const THeroGeneralRules &getRules() const { return _m_rules; }

    // Handlers' operations.
    void OnChangeNameEdit();
    void OnCustomizeNameCheck();
    void OnCustomizePortraitCheck();
    void onPortraitScrollValue(double value);
    // The owner or class combo and the identity combo changed (the
    // variants that have them react).
    virtual void OnSelChangePlayerCombo() {}
    virtual void OnSelChangeIdentityCombo() {}

protected:
    // Shows the defaults of another identity.
    void _showIdentity(THeroClass heroClass, unsigned int protoNum);
    void _markModified(bool changed) { _m_bModified = _m_bModified || changed; }
    // Fills "hero_player_combo" with the players of the mask, the owner
    // selected; the rows' players in ownerRows.
    void _fillOwnerCombo(const std::bitset<8> &mask, TPlayer owner);
    TPlayer _selectedOwner(const std::bitset<8> &mask) const;
    // Fills "hero_identity_combo" with the class's heroes among protoNums, in
    // ascending number, protoNum selected; the rows' numbers in
    // _m_identityItemData.
    void _fillIdentityCombo(THeroClass heroClass, const std::set<unsigned int> &protoNums, unsigned int protoNum);

    THeroPropsGeneralPageParentSheet *_m_pParentSheet;
    const THero &_m_hero;
    THeroGeneralRules _m_rules;
    bool _m_bModified;
    std::vector<int> _m_ownerRows;
    std::vector<int> _m_identityItemData;
    std::vector<int> _m_classItemData;

private:
    void _showPortrait(int portrait);
    void _showName();
};

class TRandomHeroPropsGeneralPage : public THeroPropsGeneralPage {
public:
    TRandomHeroPropsGeneralPage(THeroPropsGeneralPageParentSheet *pParentSheet, const TRandomHero &hero,
                                const std::bitset<8> &availableOwners);

    void OnOK() override;
    bool OnInitDialog() override;
    TPlayer getOwner() const { return _m_owner; }

private:
    const TRandomHero &_m_randomHero;
    std::bitset<8> _m_availableOwnersMask;
    TPlayer _m_owner;
};

class TNonRandomHeroPropsGeneralPage : public THeroPropsGeneralPage {
public:
    TNonRandomHeroPropsGeneralPage(TNonRandomHeroPropsGeneralPageParentSheet *pParentSheet,
                                   const TNonRandomHero &hero, const std::bitset<8> &availableOwners,
                                   const std::set<unsigned int> &availableProtoNums);

    void OnOK() override;
    bool OnInitDialog() override;
    TPlayer getOwner() const { return _m_owner; }
    unsigned int getProtoNum() const { return _m_protoNum; }
    // The sheet's answer to an identity change: the page shows the new
    // hero's defaults.
    void setProtoNum(unsigned int newProtoNum);
    void OnSelChangeIdentityCombo() override;

private:
    TNonRandomHeroPropsGeneralPageParentSheet *_m_pNonRandomParentSheet;
    const TNonRandomHero &_m_nonRandomHero;
    std::bitset<8> _m_availableOwnersMask;
    std::set<unsigned int> _m_availableProtoNums;
    TPlayer _m_owner;
    unsigned int _m_protoNum;
};

class TPrisonPropsGeneralPage : public THeroPropsGeneralPage {
public:
    TPrisonPropsGeneralPage(TPrisonPropsGeneralPageParentSheet *pParentSheet, const TPrison &prison,
                            const TArray<std::set<unsigned int>, 16> &availableProtoNums);

    void OnOK() override;
    bool OnInitDialog() override;
    THeroClass getHeroClass() const { return _m_heroClass; }
    unsigned int getProtoNum() const { return _m_protoNum; }
    // The sheet's answer to a class or identity change.
    void setIdentity(THeroClass newHeroClass, unsigned int newProtoNum);
    // The class combo ("hero_player_combo") and the identity combo changed.
    void OnSelChangeClassCombo();
    void OnSelChangePlayerCombo() override { OnSelChangeClassCombo(); }
    void OnSelChangeIdentityCombo() override;

private:
    void _fillIdentityCombo();

    TPrisonPropsGeneralPageParentSheet *_m_pPrisonParentSheet;
    const TPrison &_m_prison;
    TArray<std::set<unsigned int>, 16> _m_aAvailableProtoNums;
    THeroClass _m_heroClass;
    unsigned int _m_protoNum;
};

// The 130 portraits as pixbufs of 8 bits a channel, drawn on first use and
// kept for the run; a portrait that cannot be loaded throws TRuntimeError
// ("Failed to load portrait bitmap:  "NAME".").
GdkPixbuf *heroPortraitPixbuf(int portrait);
// Lets the portraits go (the next general page draws them again).
void releaseHeroPortraits();

extern "C" {
void on_hero_name_changed(GtkEditable *editable, gpointer data);
void on_hero_name_customize_toggled(GtkToggleButton *button, gpointer data);
void on_hero_portrait_customize_toggled(GtkToggleButton *button, gpointer data);
void on_hero_exp_combo_entry_insert_text(GtkEditable *editable, gchar *text, gint len, gint *position,
                                         gpointer data);
void on_hero_player_combo_entry_changed(GtkEditable *editable, gpointer data);
void on_hero_identity_combo_entry_changed(GtkEditable *editable, gpointer data);
void onPortraitScrollValueChanged(GtkAdjustment *adjustment, gpointer data);
}

#endif
