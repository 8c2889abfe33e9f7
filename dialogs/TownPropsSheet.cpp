#include "TownPropsSheet.h"

#include "DialogWindows.h"
#include "TownPropsBuildingsPage.h"
#include "TownPropsGarrisonPage.h"
#include "TownPropsGeneralPage.h"
#include "TownPropsSpellsPage.h"
#include "TownPropsTimedEventsPage.h"

#include "Assert.h"
#include "GameMap.h"
#include "Town.h"
#include "Error.h"
#include "cppbridge.h"

#include <new>

TTownPropsSheet *townPropsSheetModal = nullptr;

namespace {

const char *const kWindow = "town_props_dlg";

// A page made with new; a failed allocation names the sheet's source line.
template <class P, class... A>
P *newPage(unsigned int line, A &&... args)
{
    P *pPage = new (std::nothrow) P(std::forward<A>(args)...);
    if (pPage == nullptr)
        throw TAllocationFailure("TownPropsSheet.cpp", line);
    return pPage;
}

bool isMainTown(const TTown &town, const TGameMap &map, bool bSecondLayer, unsigned objID)
{
    const TPlayer owner = town.getOwner();
    return owner >= 0 && owner < kNumPlayers &&
           map.getPlayers()[owner].getMainTownRef() == TMapObjectRef(bSecondLayer, objID);
}

} // namespace

TTownPropsSheet::TTownPropsSheet(GtkWidget *thisWidget, TTown *pTown, TGameMap *pMap, bool bSecondLayer,
                                 unsigned objID)
    : _m_pTown(pTown), _m_pMap(pMap), _m_bSecondLayer(bSecondLayer), _m_objID(objID),
      _m_pGeneralPage(nullptr), _m_pGarrisonPage(nullptr), _m_pBuildingsPage(nullptr), _m_pSpellsPage(nullptr),
      _m_pTimedEventsPage(nullptr), _m_result(0)
{
    CV_ASSERT(thisWidget != nullptr);
    CV_ASSERT(pTown != nullptr);
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(objID != TGameMap::TLayer::s_kInvalidObjID);
    CV_ASSERT(&pMap->getLayer(bSecondLayer).getObject(objID) == pTown);
    try {
        _m_pGeneralPage =
            newPage<TTownPropsGeneralPage>(__LINE__, pTown, *pMap, isMainTown(*pTown, *pMap, bSecondLayer, objID));
        _m_pGarrisonPage = newPage<TTownPropsGarrisonPage>(__LINE__, *pTown);
        _m_pBuildingsPage = newPage<TTownPropsBuildingsPage>(__LINE__, *pTown);
        _m_pSpellsPage = newPage<TTownPropsSpellsPage>(__LINE__, *pTown);
        TPlayerMask present;
        for (int p = 0; p < kNumPlayers; ++p)
            present.set(p, pMap->isPlayerPresent(TPlayer(p)));
        _m_pTimedEventsPage = newPage<TTownPropsTimedEventsPage>(__LINE__, *pTown, present);
    } catch (...) {
        _deleteAllPages();
        throw;
    }
}

TTownPropsSheet::~TTownPropsSheet()
{
    _deleteAllPages();
}

void TTownPropsSheet::_deleteAllPages()
{
    delete _m_pTimedEventsPage;
    _m_pTimedEventsPage = nullptr;
    delete _m_pSpellsPage;
    _m_pSpellsPage = nullptr;
    delete _m_pBuildingsPage;
    _m_pBuildingsPage = nullptr;
    delete _m_pGarrisonPage;
    _m_pGarrisonPage = nullptr;
    delete _m_pGeneralPage;
    _m_pGeneralPage = nullptr;
}

int TTownPropsSheet::DoModal()
{
    selectNotebookPage("town_props_notebook", 0);
    _m_result = 0;
    townPropsSheetModal = this;
    runModalWindow(kWindow, &_m_result);
    townPropsSheetModal = nullptr;
    if (_m_result == 1)
        _apply();
    return _m_result;
}

void TTownPropsSheet::_apply()
{
    _m_pGeneralPage->OnOK();
    if (_m_pGeneralPage->wasModified())
        _m_pGeneralPage->apply(_m_pTown, _m_pMap, _m_bSecondLayer, _m_objID);

    _m_pGarrisonPage->OnOK();
    if (_m_pGarrisonPage->wasModified()) {
        _m_pTown->setBCustomGarrison(_m_pGarrisonPage->getBCustomGarrison());
        _m_pTown->setGarrison(_m_pGarrisonPage->getGarrison());
        _m_pTown->setBGroupedFormation(_m_pGarrisonPage->getBGroupedFormation());
    }

    _m_pBuildingsPage->OnOK();
    if (_m_pBuildingsPage->wasModified()) {
        _m_pTown->setBCustomBuildings(_m_pBuildingsPage->getBCustomBuildings());
        _m_pTown->setBuildingStates(_m_pBuildingsPage->getBuildingStates());
    }

    _m_pSpellsPage->OnOK();
    if (_m_pSpellsPage->wasModified())
        _m_pTown->setDisabledSpellsMask(_m_pSpellsPage->getDisabledSpellsMask());

    _m_pTimedEventsPage->OnOK();
    if (_m_pTimedEventsPage->wasModified())
        _m_pTown->setTimedEvents(_m_pTimedEventsPage->getTimedEvents());
}

void TTownPropsSheet::OnOK()
{
    _m_result = 1;
}

void TTownPropsSheet::OnCancel()
{
    _m_result = 2;
}

bool TTownPropsSheet::wasModified() const
{
    return (_m_pGeneralPage != nullptr && _m_pGeneralPage->wasModified()) ||
           (_m_pGarrisonPage != nullptr && _m_pGarrisonPage->wasModified()) ||
           (_m_pBuildingsPage != nullptr && _m_pBuildingsPage->wasModified()) ||
           (_m_pSpellsPage != nullptr && _m_pSpellsPage->wasModified()) ||
           (_m_pTimedEventsPage != nullptr && _m_pTimedEventsPage->wasModified());
}

extern "C" {

void on_town_props_ok_clicked(GtkButton *, gpointer)
{
    if (townPropsSheetModal != nullptr)
        townPropsSheetModal->OnOK();
}

void on_town_props_cancel_clicked(GtkButton *, gpointer)
{
    if (townPropsSheetModal != nullptr)
        townPropsSheetModal->OnCancel();
}

gboolean on_town_props_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_town_props_cancel_clicked(nullptr, nullptr);
    return TRUE;
}
}
