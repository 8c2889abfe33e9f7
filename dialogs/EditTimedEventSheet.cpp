#include "EditTimedEventSheet.h"

#include "DialogText.h"
#include "DialogWindows.h"

#include "Assert.h"
#include "Error.h"
#include "GameResource.h"
#include "cppbridge.h"

#include <cstdio>
#include <new>

TEditTimedEventSheet *timedEventSheetModal = nullptr;

namespace {

const char *const kWindow = "timed_event_dlg";
const char *const kNotebook = "edit_timed_event_notebook";
const char *const kOK = "timed_event_ok";
const char *const kName = "timed_event_name";
const char *const kMessage = "timed_event_message";
const char *const kComputer = "timed_event_comp_opponents";
const char *const kDaySpin = "event_day_spin";
const char *const kInterval = "event_subsequent";

TTimedEventWindowSheet *s_pWindowSheet = nullptr;

std::string widgetName(const char *fmt, int i)
{
    char buf[50];
    std::snprintf(buf, sizeof buf, fmt, i);
    return buf;
}

void onMessageInsertText(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text, gint len, gpointer)
{
    enforceTextMaxLength(buffer, location, text, len, static_cast<int>(TTimedEvent::s_kMaxMessageLen));
}

// Whether the user changed an amount's spin since the page filled it: a
// spin showing the cut value of a larger amount keeps the amount unless it
// was changed.
const char *const kSpinEditedKey = "cv-spin-edited";

void onAmountSpinChanged(GtkEditable *spin, gpointer)
{
    if (!TFillGuard::isFilling())
        g_object_set_data(G_OBJECT(spin), kSpinEditedKey, GINT_TO_POINTER(1));
}

void watchAmountSpin(GtkWidget *spin)
{
    if (g_signal_handler_find(spin, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                              reinterpret_cast<gpointer>(onAmountSpinChanged), nullptr) == 0)
        g_signal_connect(spin, "changed", G_CALLBACK(onAmountSpinChanged), nullptr);
    g_object_set_data(G_OBJECT(spin), kSpinEditedKey, GINT_TO_POINTER(0));
}

bool amountSpinEdited(GtkWidget *spin)
{
    return g_object_get_data(G_OBJECT(spin), kSpinEditedKey) != nullptr;
}

} // namespace

bool claimTimedEventWindow(TTimedEventWindowSheet *pSheet)
{
    CV_ASSERT(pSheet != nullptr);
    if (s_pWindowSheet != nullptr)
        return false;
    s_pWindowSheet = pSheet;
    return true;
}

void releaseTimedEventWindow(TTimedEventWindowSheet *pSheet)
{
    CV_ASSERT(s_pWindowSheet == pSheet);
    s_pWindowSheet = nullptr;
}

TTimedEventWindowSheet *timedEventWindowSheet()
{
    return s_pWindowSheet;
}

// ------------------------------------------------------------ general page

TEditTimedEventGeneralPage::TEditTimedEventGeneralPage(TEditTimedEventGeneralPageParentSheet *pParentSheet,
                                                       const TTimedEvent &event, const TPlayerMask &presentPlayers)
    : _m_pParentSheet(pParentSheet), _m_rules(event, presentPlayers)
{
    CV_ASSERT(pParentSheet != nullptr);
}

TEditTimedEventGeneralPage::~TEditTimedEventGeneralPage()
{
}

bool TEditTimedEventGeneralPage::OnInitDialog()
{
    _m_rules.init();
    guardOneLineEntry(kName);
    connectTextInsertHandler(kMessage, onMessageInsertText);
    TFillGuard guard;
    gtk_entry_set_max_length(GTK_ENTRY(_widget(kName)), TTimedEvent::s_kMaxNameLen);
    setEntryGameText(kName, _m_rules.getName());
    setTextViewGameText(kMessage, _m_rules.getMessage());
    setToggle(kComputer, _m_rules.getBApplyToComputer());
    for (int p = 0; p < kNumPlayers; ++p) {
        std::string name = widgetName("event_player%d", p);
        bool bPresent = _m_rules.isPlayerSensitive(TPlayer(p));
        enableWidget(name.c_str(), bPresent);
        if (bPresent)
            setToggle(name.c_str(), _m_rules.getBApplyToPlayer(TPlayer(p)));
    }
    setSpin(kDaySpin, 1, static_cast<int>(kNumEventDays), _m_rules.getDaySpinValue());
    std::vector<std::string> items;
    for (unsigned int i = 0; i < kNumSubsequentIntervalEntries; ++i)
        items.push_back(*getSubsequentIntervalEntries()[i].m_pName);
    fillCombo(kInterval, items);
    setComboSelection(kInterval, static_cast<int>(_m_rules.getIntervalItem()));
    _applyBlankRule();
    return true;
}

void TEditTimedEventGeneralPage::_applyBlankRule()
{
    if (_m_rules.isOKEnabled())
        _m_pParentSheet->onEnableOK();
    else
        _m_pParentSheet->onDisableOK();
}

void TEditTimedEventGeneralPage::OnChangeEventNameEdit()
{
    _m_rules.onNameChanged(getEntryGameText(kName));
    _applyBlankRule();
}

bool TEditTimedEventGeneralPage::OnOK()
{
    TTimedEventGeneralWidgets w;
    w.m_name = getEntryGameText(kName);
    w.m_message = getTextViewGameText(kMessage);
    w.m_bApplyToComputer = isChecked(kComputer);
    for (int p = 0; p < kNumPlayers; ++p)
        w.m_applyToPlayers.set(p, isChecked(widgetName("event_player%d", p).c_str()));
    w.m_daySpin = getSpinValue(kDaySpin);
    w.m_intervalItem = getComboSelection(kInterval);
    CV_ASSERT(w.m_intervalItem >= 0);
    _m_rules.read(w);
    return _m_rules.wasModified();
}

// --------------------------------------------------------- resource amounts

TResourceQuantitiesDlg::TResourceQuantitiesDlg(const TResourceQuantities &quantities) : _m_rules(quantities)
{
}

TResourceQuantitiesDlg::~TResourceQuantitiesDlg()
{
}

bool TResourceQuantitiesDlg::OnInitDialog()
{
    _m_rules.init();
    TFillGuard guard;
    for (int r = 0; r < kNumGameResourceTypes; ++r) {
        // Each row is named after its resource, as the game folder names it.
        const std::string label = widgetName("timed_event_rsrc_label%d", r);
        const char *name = akGameResourceTypeTraits[r].m_name;
        gtk_label_set_text(GTK_LABEL(_widget(label.c_str())), gameTextToUtf8(name != nullptr ? name : "").c_str());
        setToggle(widgetName("timed_event_give%d", r).c_str(), _m_rules.getBGive(r));
        const std::string spin = widgetName("timed_event_rsrc%d", r);
        setSpin(spin.c_str(), 0, TResourceQuantitiesRules::s_kMaxSpin, _m_rules.getSpinValue(r));
        watchAmountSpin(_widget(spin.c_str()));
    }
    return true;
}

bool TResourceQuantitiesDlg::OnOK()
{
    bool abGive[kNumGameResourceTypes];
    int aSpin[kNumGameResourceTypes];
    bool abEdited[kNumGameResourceTypes];
    for (int r = 0; r < kNumGameResourceTypes; ++r) {
        const std::string spin = widgetName("timed_event_rsrc%d", r);
        abGive[r] = isChecked(widgetName("timed_event_give%d", r).c_str());
        aSpin[r] = getSpinValue(spin.c_str()); // a typed value not yet taken counts as a change
        abEdited[r] = amountSpinEdited(_widget(spin.c_str()));
    }
    return _m_rules.read(abGive, aSpin, abEdited);
}

TEditTimedEventResourcesPage::TEditTimedEventResourcesPage(const TTimedEvent &event)
    : _m_pDlg(newDialogPart<TResourceQuantitiesDlg>(event.getResourceQuantities()))
{
}

TEditTimedEventResourcesPage::~TEditTimedEventResourcesPage()
{
}

// ------------------------------------------------------------------ sheet

TEditTimedEventSheet::TEditTimedEventSheet(const TPlayerMask &presentPlayers, const TTimedEvent &event)
    : _m_event(event), _m_result(0)
{
    _m_pGeneralPage = newDialogPart<TEditTimedEventGeneralPage>(this, _m_event, presentPlayers);
    _m_pResourcesPage = newDialogPart<TEditTimedEventResourcesPage>(_m_event);
}

TEditTimedEventSheet::~TEditTimedEventSheet()
{
    _m_pResourcesPage.reset();
    _m_pGeneralPage.reset();
}

void TEditTimedEventSheet::onEnableOK()
{
    enableWidget(kOK, true);
}

void TEditTimedEventSheet::onDisableOK()
{
    enableWidget(kOK, false);
}

bool runTimedEventWindow(TTimedEventWindowSheet *pSheet, TEditTimedEventGeneralPage *pGeneralPage,
                         TEditTimedEventResourcesPage *pResourcesPage, bool bTownPages, int *pResult,
                         const std::function<void()> &fillMore)
{
    CV_ASSERT(pGeneralPage != nullptr && pResourcesPage != nullptr && pResult != nullptr);
    if (!claimTimedEventWindow(pSheet))
        return false;
    // The widgets are filled only once the window is this sheet's.
    pGeneralPage->OnInitDialog();
    pResourcesPage->OnInitDialog();
    if (fillMore)
        fillMore();
    selectNotebookPage(kNotebook, 0);
    enableNotebookPage(kNotebook, 2, bTownPages);
    enableNotebookPage(kNotebook, 3, bTownPages);
    *pResult = 0;
    runModalWindow(kWindow, pResult);
    releaseTimedEventWindow(pSheet);
    return true;
}

void applyTimedEventPages(const TEditTimedEventGeneralPage &generalPage,
                          const TEditTimedEventResourcesPage &resourcesPage, TTimedEvent *pEvent)
{
    CV_ASSERT(pEvent != nullptr);
    if (generalPage.wasModified())
        generalPage.getRules().apply(pEvent);
    if (resourcesPage.wasModified())
        pEvent->setResourceQuantities(resourcesPage.getResourceQuantities());
}

int TEditTimedEventSheet::DoModal()
{
    const bool bRan = runTimedEventWindow(this, _m_pGeneralPage.get(), _m_pResourcesPage.get(), false, &_m_result,
                                          [this] { timedEventSheetModal = this; });
    if (!bRan)
        return 2;
    timedEventSheetModal = nullptr;
    if (_m_result == 1) {
        _m_pGeneralPage->OnOK();
        _m_pResourcesPage->OnOK();
        applyTimedEventPages(*_m_pGeneralPage, *_m_pResourcesPage, &_m_event);
    }
    return _m_result;
}

extern "C" {

void on_timed_event_ok_clicked(GtkButton *, gpointer)
{
    if (TTimedEventWindowSheet *pSheet = timedEventWindowSheet())
        pSheet->OnOK();
}

void on_timed_event_cancel_clicked(GtkButton *, gpointer)
{
    if (TTimedEventWindowSheet *pSheet = timedEventWindowSheet())
        pSheet->OnCancel();
}

gboolean on_timed_event_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_timed_event_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

void on_timed_event_name_changed(GtkEditable *, gpointer)
{
    if (TFillGuard::isFilling())
        return;
    guardHandler("on_timed_event_name_changed", [] {
        if (TTimedEventWindowSheet *pSheet = timedEventWindowSheet())
            pSheet->getGeneralPage()->OnChangeEventNameEdit();
    });
}
}
