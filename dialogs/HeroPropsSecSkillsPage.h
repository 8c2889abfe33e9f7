#ifndef CV_DIALOGS_HEROPROPSSECSKILLSPAGE_H
#define CV_DIALOGS_HEROPROPSSECSKILLSPAGE_H

// The secondary skills page of the hero sheets: moves values between its
// eight skill and mastery combos and its rules (HeroSecSkillsRules.h). The
// sheet creates the page with the hero, calls OnInitDialog to fill it and
// OnOK when the designer presses OK, then reads getBCustomSecondarySkills,
// getSecondarySkills and wasModified. setIdentity shows another prototype's
// skills while they are not customised.

#include "HeroSecSkillsRules.h"

#include <gtk/gtk.h>

#include <string>

class THeroPropsSecSkillsPage {
public:
    typedef THeroSecSkillsRules::TSkillData TSkillData;
    typedef THeroSecSkillsRules::TSkillArray _TSkillArray;

    explicit THeroPropsSecSkillsPage(const THero &hero);
    virtual ~THeroPropsSecSkillsPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();

    void setIdentity(THeroClass newHeroClass, unsigned int newProtoNum);

    void OnCustomizeCheck();
    void OnSelChangeSkill1Combo() { _onSelChangeSkillCombo(0); }
    void OnSelChangeSkill2Combo() { _onSelChangeSkillCombo(1); }
    void OnSelChangeSkill3Combo() { _onSelChangeSkillCombo(2); }
    void OnSelChangeSkill4Combo() { _onSelChangeSkillCombo(3); }
    void OnSelChangeSkill5Combo() { _onSelChangeSkillCombo(4); }
    void OnSelChangeSkill6Combo() { _onSelChangeSkillCombo(5); }
    void OnSelChangeSkill7Combo() { _onSelChangeSkillCombo(6); }
    void OnSelChangeSkill8Combo() { _onSelChangeSkillCombo(7); }

    bool getBCustomSecondarySkills() const { return _m_rules.getResultCustom(); }
    const THeroPrototype::TSecondarySkills &getSecondarySkills() const { return _m_rules.getResult(); }
    bool wasModified() const { return _m_rules.wasModified(); }

    const THeroSecSkillsRules &getRules() const { return _m_rules; }

    // The widget names of a slot's combos.
    static std::string skillComboName(unsigned int slot);
    static std::string masteryComboName(unsigned int slot);

private:
    void _onSelChangeSkillCombo(unsigned int slot);
    // Reads the mastery combos into the rules.
    void UpdateData();
    // Every slot's combos and their sensitivity from the rules; the skill
    // combo of keepSlot (-1: none) keeps its list.
    void _show(int keepSlot = -1);

    const THero &_m_hero;
    THeroSecSkillsRules _m_rules;
};

// Each handler acts on the secondary skills page of the running hero sheet.
extern "C" {
void on_hero_secskills_customize_toggled(GtkToggleButton *button, gpointer data);
void on_hero_secskills_type_entry_0_changed(GtkEditable *editable, gpointer data);
void on_hero_secskills_type_entry_1_changed(GtkEditable *editable, gpointer data);
void on_hero_secskills_type_entry_2_changed(GtkEditable *editable, gpointer data);
void on_hero_secskills_type_entry_3_changed(GtkEditable *editable, gpointer data);
void on_hero_secskills_type_entry_4_changed(GtkEditable *editable, gpointer data);
void on_hero_secskills_type_entry_5_changed(GtkEditable *editable, gpointer data);
void on_hero_secskills_type_entry_6_changed(GtkEditable *editable, gpointer data);
void on_hero_secskills_type_entry_7_changed(GtkEditable *editable, gpointer data);
}

#endif
