#include "HeroPropsSheet.h"

#include "DialogText.h"
#include "DialogWindows.h"
#include "HeroPropsCreaturesPage.h"
#include "HeroPropsArtifactsPage.h"
#include "HeroPropsGeneralPage.h"
#include "HeroPropsSecSkillsPage.h"

#include "Assert.h"
#include "Error.h"
#include "Hero.h"
#include "cppbridge.h"

#include <new>
#include <utility>

THeroPropsSheet *heroPropsSheetModal = nullptr;

namespace {

const char *const kWindow = "hero_props_dlg";
const char *const kNotebook = "hero_props_notebook";
const char *const kOK = "hero_props_ok";

template <class T>
T *checked(T *p, const char *text)
{
    CV_ASSERT_TEXT(p != nullptr, text);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------
// THeroPropsSheet

THeroPropsSheet::THeroPropsSheet(const char *, CWnd *, THero *pHero)
    : _m_result(0), _m_pHero(checked(pHero, "_m_pHero != __null")), _m_pSecSkillsPage(nullptr),
      _m_pArtifactsPage(nullptr)
{
    try {
        _m_pCreaturesPage = newDialogPart<THeroPropsCreaturesPage>(static_cast<THeroPropsCreaturesPageParentSheet *>(this),
                                                             *pHero);
        _m_pSecSkillsPage = newDialogPart<THeroPropsSecSkillsPage>(*pHero).release();
        _m_pArtifactsPage = newDialogPart<THeroPropsArtifactsPage>(*pHero).release();
    } catch (...) {
        _deleteAllPages();
        throw;
    }
}

THeroPropsSheet::~THeroPropsSheet()
{
    _deleteAllPages();
}

void THeroPropsSheet::_deleteAllPages()
{
    delete _m_pArtifactsPage;
    _m_pArtifactsPage = nullptr;
    delete _m_pSecSkillsPage;
    _m_pSecSkillsPage = nullptr;
    _m_pCreaturesPage.reset();
}

bool THeroPropsSheet::OnInitDialog()
{
    _m_pCreaturesPage->OnInitDialog();
    _m_pSecSkillsPage->OnInitDialog();
    _m_pArtifactsPage->OnInitDialog();
    CV_ASSERT(_getPGeneralPage() != nullptr);
    _getPGeneralPage()->OnInitDialog();
    return true;
}

void THeroPropsSheet::onDisableOK()
{
    GtkWidget *ok = _widget(kOK);
    CV_ASSERT(ok != nullptr);
    if (_m_disableOK.onDisableOK())
        gtk_widget_set_sensitive(ok, FALSE);
}

void THeroPropsSheet::onEnableOK()
{
    GtkWidget *ok = _widget(kOK);
    CV_ASSERT(ok != nullptr);
    CV_ASSERT_TEXT(_m_disableOK.getCount() > 0, "_m_disableOKCtr > 0");
    if (_m_disableOK.onEnableOK())
        gtk_widget_set_sensitive(ok, TRUE);
}

int THeroPropsSheet::DoModal()
{
    _m_disableOK.reset();
    gtk_widget_set_sensitive(_widget(kOK), TRUE);
    // Conditions that hold from the start count from the start.
    if (_getPGeneralPage()->blocksOK())
        onDisableOK();
    if (_m_pCreaturesPage->blocksOK())
        onDisableOK();
    selectNotebookPage(kNotebook, 0);
    _m_result = 0;
    heroPropsSheetModal = this;
    try {
        runModalWindow(kWindow, &_m_result);
    } catch (...) {
        heroPropsSheetModal = nullptr;
        throw;
    }
    heroPropsSheetModal = nullptr;
    if (_m_result == 1)
        writeHero();
    return _m_result;
}

void THeroPropsSheet::OnOK()
{
    _m_pCreaturesPage->OnOK();
    _m_pSecSkillsPage->OnOK();
    _m_pArtifactsPage->OnOK();
    _getPGeneralPage()->OnOK();
    _m_result = 1;
}

void THeroPropsSheet::OnCancel()
{
    _m_result = 2;
}

bool THeroPropsSheet::wasModified() const
{
    return _getPGeneralPage()->wasModified() || _m_pCreaturesPage->wasModified() || _m_pSecSkillsPage->wasModified() ||
           _m_pArtifactsPage->wasModified();
}

std::vector<THeroPropsSheet::TPageWrite> THeroPropsSheet::pageWriteOrder(bool general, bool creatures, bool skills,
                                                                         bool artifacts)
{
    std::vector<TPageWrite> order;
    if (general)
        order.push_back(eWriteGeneral);
    if (creatures)
        order.push_back(eWriteCreatures);
    if (skills)
        order.push_back(eWriteSkills);
    if (artifacts)
        order.push_back(eWriteArtifacts);
    return order;
}

void THeroPropsSheet::writeHero()
{
    const std::vector<TPageWrite> order =
        pageWriteOrder(_getPGeneralPage()->wasModified(), _m_pCreaturesPage->wasModified(),
                       _m_pSecSkillsPage->wasModified(), _m_pArtifactsPage->wasModified());
    for (TPageWrite step : order) {
        switch (step) {
        case eWriteGeneral:
            retrieveGeneralPageData();
            break;
        case eWriteCreatures:
            _writeCreatures();
            break;
        case eWriteSkills:
            _writeSkills();
            break;
        case eWriteArtifacts:
            _writeArtifacts();
            break;
        }
    }
}

void THeroPropsSheet::_writeCreatures()
{
    _m_pHero->setBCustomArmy(_m_pCreaturesPage->getBCustomArmy());
    _m_pHero->setArmy(_m_pCreaturesPage->getArmy());
    _m_pHero->setBGroupedFormation(_m_pCreaturesPage->getBGroupedFormation());
}

void THeroPropsSheet::_writeSkills()
{
    _m_pHero->setBCustomSecondarySkills(_m_pSecSkillsPage->getBCustomSecondarySkills());
    _m_pHero->setSecondarySkills(_m_pSecSkillsPage->getSecondarySkills());
}

void THeroPropsSheet::_writeArtifacts()
{
    // The artifact the hero's stored set holds in slot 16 (which the page
    // does not show) is kept.
    const bool bCustom = _m_pArtifactsPage->getBCustomArtifacts();
    const THeroPrototype::TArtifactContainer artifacts =
        artifactsToWrite(*_m_pHero, _m_pArtifactsPage->getArtifacts());
    _m_pHero->setBCustomArtifacts(bCustom);
    _m_pHero->setArtifacts(artifacts);
}

THeroPrototype::TArtifactContainer THeroPropsSheet::artifactsToWrite(const THero &hero,
                                                                     const THeroPrototype::TArtifactContainer &fromPage)
{
    // Only the hero's own stored set gives it: a hero customised now does
    // not take its prototype's artifact there.
    THeroPrototype::TArtifactContainer result = fromPage;
    const TArtifact kept = hero.getCustomArtifacts().getSlot(s_kUneditedSlot);
    if (kept != eArtifactNone && result.getSlot(s_kUneditedSlot) == eArtifactNone)
        result.setSlot(s_kUneditedSlot, kept);
    return result;
}

void THeroPropsSheet::_retrieveCommonGeneralPageData()
{
    const THeroPropsGeneralPage *page = _getPGeneralPage();
    CV_ASSERT(page != nullptr);
    _m_pHero->setBCustomName(page->getBCustomName());
    _m_pHero->setBCustomPortrait(page->getBCustomPortrait());
    _m_pHero->setName(page->getName());
    if (THeroGeneralRules::isValidPortrait(page->getPortrait()))
        _m_pHero->setPortrait(page->getPortrait());
    _m_pHero->setExperience(page->getExperience());
    _m_pHero->setPatrol(page->getPatrol());
}

// ---------------------------------------------------------------------------
// TRandomHeroPropsSheet

TRandomHeroPropsSheet::TRandomHeroPropsSheet(CWnd *parent, TRandomHero *pHero, const std::bitset<8> &availableOwners)
    : THeroPropsSheet(nullptr, parent, pHero), _m_pRandomHero(pHero)
{
    _m_pGeneralPage = newDialogPart<TRandomHeroPropsGeneralPage>(static_cast<THeroPropsGeneralPageParentSheet *>(this),
                                                           *pHero, availableOwners);
}

TRandomHeroPropsSheet::~TRandomHeroPropsSheet()
{
    _m_pGeneralPage.reset();
}

void TRandomHeroPropsSheet::retrieveGeneralPageData()
{
    CV_ASSERT(_m_pGeneralPage != nullptr);
    _m_pRandomHero->setOwner(_m_pGeneralPage->getOwner());
    _retrieveCommonGeneralPageData();
}

THeroPropsGeneralPage *TRandomHeroPropsSheet::_getPGeneralPage()
{
    return _m_pGeneralPage.get();
}

const THeroPropsGeneralPage *TRandomHeroPropsSheet::_getPGeneralPage() const
{
    return _m_pGeneralPage.get();
}

// ---------------------------------------------------------------------------
// TNonRandomHeroPropsSheet

TNonRandomHeroPropsSheet::TNonRandomHeroPropsSheet(CWnd *parent, TNonRandomHero *pHero,
                                                   const std::bitset<8> &availableOwners,
                                                   const std::set<unsigned int> &availableProtoNums)
    : THeroPropsSheet(nullptr, parent, pHero), _m_pNonRandomHero(pHero)
{
    _m_pGeneralPage = newDialogPart<TNonRandomHeroPropsGeneralPage>(
        static_cast<TNonRandomHeroPropsGeneralPageParentSheet *>(this), *pHero, availableOwners, availableProtoNums);
}

TNonRandomHeroPropsSheet::~TNonRandomHeroPropsSheet()
{
    _m_pGeneralPage.reset();
}

void TNonRandomHeroPropsSheet::onSetNewProtoNum(unsigned int newProtoNum)
{
    _m_pGeneralPage->setProtoNum(newProtoNum);
    getPCreaturesPage()->setIdentity(_m_pNonRandomHero->getClass(), newProtoNum);
    getPSecSkillsPage()->setIdentity(_m_pNonRandomHero->getClass(), newProtoNum);
    getPArtifactsPage()->setIdentity(_m_pNonRandomHero->getClass(), newProtoNum);
}

void TNonRandomHeroPropsSheet::retrieveGeneralPageData()
{
    CV_ASSERT(_m_pGeneralPage != nullptr);
    _m_pNonRandomHero->setOwner(_m_pGeneralPage->getOwner());
    _m_pNonRandomHero->setProtoNum(_m_pGeneralPage->getProtoNum());
    _retrieveCommonGeneralPageData();
}

THeroPropsGeneralPage *TNonRandomHeroPropsSheet::_getPGeneralPage()
{
    return _m_pGeneralPage.get();
}

const THeroPropsGeneralPage *TNonRandomHeroPropsSheet::_getPGeneralPage() const
{
    return _m_pGeneralPage.get();
}

// ---------------------------------------------------------------------------
// TPrisonPropsSheet

TPrisonPropsSheet::TPrisonPropsSheet(CWnd *parent, TPrison *pPrison,
                                     const TArray<std::set<unsigned int>, 16> &availableProtoNums)
    : THeroPropsSheet(nullptr, parent, pPrison), _m_pPrison(checked(pPrison, "_m_pPrison != __null"))
{
    _m_pGeneralPage = newDialogPart<TPrisonPropsGeneralPage>(static_cast<TPrisonPropsGeneralPageParentSheet *>(this),
                                                       *pPrison, availableProtoNums);
}

TPrisonPropsSheet::~TPrisonPropsSheet()
{
    _m_pGeneralPage.reset();
}

void TPrisonPropsSheet::onSetNewIdentity(THeroClass newHeroClass, unsigned int newProtoNum)
{
    _m_pGeneralPage->setIdentity(newHeroClass, newProtoNum);
    getPCreaturesPage()->setIdentity(newHeroClass, newProtoNum);
    getPSecSkillsPage()->setIdentity(newHeroClass, newProtoNum);
    getPArtifactsPage()->setIdentity(newHeroClass, newProtoNum);
}

void TPrisonPropsSheet::retrieveGeneralPageData()
{
    CV_ASSERT(_m_pGeneralPage != nullptr);
    _m_pPrison->setClass(_m_pGeneralPage->getHeroClass());
    _m_pPrison->setProtoNum(_m_pGeneralPage->getProtoNum());
    _retrieveCommonGeneralPageData();
}

THeroPropsGeneralPage *TPrisonPropsSheet::_getPGeneralPage()
{
    return _m_pGeneralPage.get();
}

const THeroPropsGeneralPage *TPrisonPropsSheet::_getPGeneralPage() const
{
    return _m_pGeneralPage.get();
}

// ---------------------------------------------------------------------------
// Handlers

extern "C" {

void on_hero_props_ok_clicked(GtkButton *, gpointer)
{
    guardHandler("on_hero_props_ok_clicked", [] {
        if (heroPropsSheetModal != nullptr)
            heroPropsSheetModal->OnOK();
    });
}

void on_hero_props_cancel_clicked(GtkButton *, gpointer)
{
    if (heroPropsSheetModal != nullptr)
        heroPropsSheetModal->OnCancel();
}

gboolean on_hero_props_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_hero_props_cancel_clicked(nullptr, nullptr);
    return TRUE;
}
}
