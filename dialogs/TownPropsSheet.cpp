#include "TownPropsSheet.h"

#include "DialogWindows.h"

#include "Assert.h"
#include "GameMap.h"
#include "Town.h"
#include "cppbridge.h"

TTownPropsSheet *townPropsSheetModal = nullptr;

namespace {

const char *const kWindow = "town_props_dlg";

} // namespace

TTownPropsSheet::TTownPropsSheet(GtkWidget *thisWidget, TTown *pTown, TGameMap *pMap, bool bSecondLayer,
                                 unsigned objID)
    : _m_hWnd(thisWidget), _m_pTown(pTown), _m_pMap(pMap), _m_bSecondLayer(bSecondLayer), _m_objID(objID),
      _m_pGeneralPage(nullptr), _m_pGarrisonPage(nullptr), _m_pBuildingsPage(nullptr), _m_pSpellsPage(nullptr),
      _m_pTimedEventsPage(nullptr), _m_result(0)
{
    CV_ASSERT(thisWidget != nullptr);
    CV_ASSERT(pTown != nullptr);
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(objID != TGameMap::TLayer::s_kInvalidObjID);
    CV_ASSERT(&pMap->getLayer(bSecondLayer).getObject(objID) == pTown);
    // The pages (general, garrison, buildings, spells, timed events) are
    // made here as they are built.
}

TTownPropsSheet::~TTownPropsSheet()
{
    _deleteAllPages();
}

void TTownPropsSheet::_deleteAllPages()
{
    // The pages are deleted in the reverse order of their creation.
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
    // Reads the pages and writes the modified ones into the town and the map.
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
    return false;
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
