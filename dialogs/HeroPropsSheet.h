#ifndef CV_DIALOGS_HEROPROPSSHEET_H
#define CV_DIALOGS_HEROPROPSSHEET_H

// The hero property sheets: the modal window "hero_props_dlg" with its
// notebook "hero_props_notebook" of four pages (general, creatures,
// secondary skills, artifacts) over one hero on the map. One sheet per kind
// of object: TRandomHeroPropsSheet (owner), TNonRandomHeroPropsSheet (owner
// and which hero of the class) and TPrisonPropsSheet (class and which hero).
//
// Every caller: construct the sheet; OnInitDialog(); DoModal() (1 for OK,
// 2 for Cancel or close; the hero is written when it returns); wasModified();
// destroy the sheet. Cancel leaves the hero exactly as it was.
//
// OK is insensitive while a page condition holds (a customised blank name,
// a customised army without a creature), counted from the start of the run.

#include "DialogText.h"
#include "HeroSheetParents.h"

#include "CoreTypes.h"
#include "Hero.h"
#include "ObjectRules.h"

#include <gtk/gtk.h>

#include <bitset>
#include <memory>
#include <set>
#include <vector>

class CWnd;
class THero;
class TNonRandomHero;
class TPrison;
class TRandomHero;

class THeroPropsGeneralPage;
class TNonRandomHeroPropsGeneralPage;
class TPrisonPropsGeneralPage;
class TRandomHeroPropsGeneralPage;
class THeroPropsCreaturesPage;
class THeroPropsSecSkillsPage;
class THeroPropsArtifactsPage;

class THeroPropsSheet : public virtual THeroPropsGeneralPageParentSheet, public THeroPropsCreaturesPageParentSheet {
public:
    // The pages in the order they write the hero.
    enum TPageWrite { eWriteGeneral, eWriteCreatures, eWriteSkills, eWriteArtifacts };

    // caption and parent are not used.
    THeroPropsSheet(const char *caption, CWnd *parent, THero *pHero);

    void onEnableOK() override;
    void onDisableOK() override;
    virtual ~THeroPropsSheet();
    // Writes the general page's values into the hero.
    virtual void retrieveGeneralPageData() = 0;
    virtual int DoModal();
    virtual void OnOK();
    virtual void OnCancel();
    virtual THeroPropsGeneralPage *_getPGeneralPage() = 0;
    virtual const THeroPropsGeneralPage *_getPGeneralPage() const = 0;
    // Fills every page from the hero; true.
    virtual bool OnInitDialog();

    bool wasModified() const;
    THeroPropsCreaturesPage *getPCreaturesPage() { return _m_pCreaturesPage.get(); }
    THeroPropsSecSkillsPage *getPSecSkillsPage() { return _m_pSecSkillsPage; }
    THeroPropsArtifactsPage *getPArtifactsPage() { return _m_pArtifactsPage; }

    // Whether OK may be pressed now, and the number of reasons against it.
    bool isOKEnabled() const { return _m_disableOK.isOKEnabled(); }
    unsigned int getDisableOKCount() const { return _m_disableOK.getCount(); }

    // The pages that write the hero after OK, given which reported a
    // change, in the order they write.
    static std::vector<TPageWrite> pageWriteOrder(bool general, bool creatures, bool skills, bool artifacts);

    // Writes the modified pages into the hero in that order (after OK).
    void writeHero();

    // The slot the artifacts page neither shows nor edits.
    static const TArtifactSlot s_kUneditedSlot = TArtifactSlot(16);
    // The artifacts the sheet writes for the page's set: the artifact the
    // hero's own stored set holds in the slot the page does not edit stays,
    // customised or not; a prototype's artifact there never enters the set.
    static THeroPrototype::TArtifactContainer artifactsToWrite(const THero &hero,
                                                               const THeroPrototype::TArtifactContainer &fromPage);

protected:
    // Owner, prototype or class are written by the variants; then name,
    // portrait, experience and patrol.
    void _retrieveCommonGeneralPageData();
    THero *_getPHero() const { return _m_pHero; }

private:
    THeroPropsSheet(const THeroPropsSheet &) = delete;
    THeroPropsSheet &operator=(const THeroPropsSheet &) = delete;

    void _deleteAllPages();
    void _writeCreatures();
    void _writeSkills();
    void _writeArtifacts();

    int _m_result;
    THero *_m_pHero;
    std::unique_ptr<THeroPropsCreaturesPage> _m_pCreaturesPage;
    THeroPropsSecSkillsPage *_m_pSecSkillsPage;
    THeroPropsArtifactsPage *_m_pArtifactsPage;
    TDisableOKCounter _m_disableOK;
};

class TRandomHeroPropsSheet : public THeroPropsSheet {
public:
    TRandomHeroPropsSheet(CWnd *parent, TRandomHero *pHero, const std::bitset<8> &availableOwners);
    ~TRandomHeroPropsSheet() override;

    void retrieveGeneralPageData() override;
    THeroPropsGeneralPage *_getPGeneralPage() override;
    const THeroPropsGeneralPage *_getPGeneralPage() const override;

private:
    TRandomHero *_m_pRandomHero;
    std::unique_ptr<TRandomHeroPropsGeneralPage> _m_pGeneralPage;
};

class TNonRandomHeroPropsSheet : public THeroPropsSheet, public TNonRandomHeroPropsGeneralPageParentSheet {
public:
    // availableProtoNums: the heroes of the hero's class still free on the map.
    TNonRandomHeroPropsSheet(CWnd *parent, TNonRandomHero *pHero, const std::bitset<8> &availableOwners,
                             const std::set<unsigned int> &availableProtoNums);
    ~TNonRandomHeroPropsSheet() override;

    // The general page takes the new hero, then the creatures, skills and
    // artifacts pages hear of it.
    void onSetNewProtoNum(unsigned int newProtoNum) override;
    void retrieveGeneralPageData() override;
    THeroPropsGeneralPage *_getPGeneralPage() override;
    const THeroPropsGeneralPage *_getPGeneralPage() const override;

private:
    TNonRandomHero *_m_pNonRandomHero;
    std::unique_ptr<TNonRandomHeroPropsGeneralPage> _m_pGeneralPage;
};

class TPrisonPropsSheet : public THeroPropsSheet, public TPrisonPropsGeneralPageParentSheet {
public:
    // availableProtoNums: per hero class, the heroes still free on the map.
    TPrisonPropsSheet(CWnd *parent, TPrison *pPrison, const TArray<std::set<unsigned int>, 16> &availableProtoNums);
    ~TPrisonPropsSheet() override;

    // Every page takes the new class and hero.
    void onSetNewIdentity(THeroClass newHeroClass, unsigned int newProtoNum) override;
    void retrieveGeneralPageData() override;
    THeroPropsGeneralPage *_getPGeneralPage() override;
    const THeroPropsGeneralPage *_getPGeneralPage() const override;

private:
    TPrison *_m_pPrison;
    std::unique_ptr<TPrisonPropsGeneralPage> _m_pGeneralPage;
};

// The sheet that runs, or null.
extern THeroPropsSheet *heroPropsSheetModal;

extern "C" {
void on_hero_props_ok_clicked(GtkButton *button, gpointer data);
void on_hero_props_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_hero_props_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
