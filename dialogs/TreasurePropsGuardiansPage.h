#ifndef CV_DIALOGS_TREASUREPROPSGUARDIANSPAGE_H
#define CV_DIALOGS_TREASUREPROPSGUARDIANSPAGE_H

// The guardians page of the artifact property sheet: the customise check
// "artifact_props_guardians_customize" and an army dialog over the widgets
// of the prefix "gd_". With the check off the stacks are kept (OK writes
// them with the custom flag off), so turning it on again shows them.

#include "ArtifactPropsRules.h"

#include <gtk/gtk.h>

#include <memory>

class TArmyDlg;
class TTreasure;

class TTreasurePropsGuardiansPage {
public:
    // The second argument is not used.
    TTreasurePropsGuardiansPage(const TTreasure &treasure, unsigned int);
    virtual ~TTreasurePropsGuardiansPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();
    // The customise check was toggled: the army dialog follows it.
    void OnCustomizeCheck();

    bool getBCustomGuardians() const { return _m_rules.getBCustomGuardians(); }
    // The stacks read by OnOK.
    const TArmy &getGuardians() const;
    bool wasModified() const { return _m_rules.wasModified(); }

    TArmyDlg *getArmyDlg() { return _m_pArmyDlg.get(); }

private:
    TTreasureGuardiansRules _m_rules;
    std::unique_ptr<TArmyDlg> _m_pArmyDlg;
};

// The fourteen "gd_" handlers of the army editor (ArmyDlg.h) reach the open
// artifact sheet's guardians page.

#endif
