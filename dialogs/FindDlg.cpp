#include "FindDlg.h"

#include "DialogWindows.h"
#include "FindList.h"

#include "Assert.h"
#include "cppbridge.h"

#include <string>
#include <vector>

namespace {

const char *const kWindow = "find_dlg";
const char *const kCombo = "find_combo";

TFindDlgClient *s_pClient = nullptr;

// Next or Previous: the client searches; a search refused now keeps the
// window up with its choice.
void search(const char *handler, bool (TFindDlgClient::*pfnSearch)())
{
    const bool searched =
        guardHandler(handler, true, [pfnSearch] { return s_pClient == nullptr || (s_pClient->*pfnSearch)(); });
    if (searched)
        hideWindow(kWindow);
}

} // namespace

void setFindDlgClient(TFindDlgClient *client)
{
    s_pClient = client;
}

TFindDlg::TFindDlg(int type, int extra) : _m_findType(type), _m_findExtra(extra)
{
    OnInitDialog();
    showModelessWindow(kWindow);
}

TFindDlg::~TFindDlg()
{
}

bool TFindDlg::OnInitDialog()
{
    const TAFindWhatEntry &list = getAFindWhatEntry();
    std::vector<std::string> items;
    for (const TFindWhatEntry &e : list)
        items.push_back(e.m_pName);
    TFillGuard guard;
    fillCombo(kCombo, items);
    // The entry of the given pair when the list has one, else the first.
    int entry = findWhatEntryOf(_m_findType, _m_findExtra);
    setComboSelection(kCombo, entry >= 0 ? entry : (list.empty() ? -1 : 0));
    return true;
}

void TFindDlg::OnOK()
{
    int item = getComboSelection(kCombo);
    const TAFindWhatEntry &list = getAFindWhatEntry();
    CV_ASSERT(item >= 0 && item < static_cast<int>(list.size()));
    _m_findType = list[item].m_type;
    _m_findExtra = list[item].m_extra;
}

extern "C" {

void on_find_next_button_clicked(GtkButton *, gpointer)
{
    search("on_find_next_button_clicked", &TFindDlgClient::OnEditFindNext);
}

void on_find_previous_button_clicked(GtkButton *, gpointer)
{
    search("on_find_previous_button_clicked", &TFindDlgClient::OnEditFindPrev);
}

void on_find_cancel_button_clicked(GtkButton *, gpointer)
{
    hideWindow(kWindow);
}

gboolean on_find_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_find_cancel_button_clicked(nullptr, nullptr);
    return TRUE;
}
}
