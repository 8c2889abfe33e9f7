#ifndef CV_DIALOGS_TOWNPROPSGARRISONPAGE_H
#define CV_DIALOGS_TOWNPROPSGARRISONPAGE_H

// The garrison page of the town property sheet: the town keeps the game's
// default garrison or customises it with seven creature stacks, edited by
// an embedded army editor under the widget prefix "tp_". The page has no
// widget for the formation: the town's formation is carried over unchanged.

#include "ArmyDlg.h"

#include "Town.h"

#include <gtk/gtk.h>

#include <memory>

class TTownPropsGarrisonPage {
public:
    explicit TTownPropsGarrisonPage(const TTown &town);
    virtual ~TTownPropsGarrisonPage();

    virtual void OnOK();
    virtual bool OnInitDialog();

    void OnCustomizeCheck();

    bool getBCustomGarrison() const { return _m_bCustomGarrison; }
    // The army editor's result, also while the garrison is not customised
    // (then the stacks as they were when customising was switched off, or
    // the town's stored garrison).
    const TArmy &getGarrison() const { return _m_pArmyDlg->getArmy(); }
    bool getBGroupedFormation() const { return _m_bGroupedFormation; }
    bool wasModified() const { return _m_bModified; }

    TArmyDlg *getArmyDlg() { return _m_pArmyDlg.get(); }

private:
    const TTown &_m_town;
    bool _m_bModified;
    bool _m_bCustomGarrison;
    bool _m_bGroupedFormation;
    std::unique_ptr<TArmyDlg> _m_pArmyDlg;
};

extern "C" {
void on_town_props_garrison_customize_toggled(GtkToggleButton *button, gpointer data);
}

#endif
