#include "ArtifactPropsSheet.h"

#include "DialogText.h"
#include "DialogWindows.h"
#include "TreasurePropsGuardiansPage.h"

#include "Assert.h"
#include "Error.h"
#include "ObjectSpecializations.h"
#include "cppbridge.h"

#include <new>

TArtifactPropsSheet *artifactPropsSheetModal = nullptr;

namespace {

const char *const kWindow = "artifact_props_dlg";
const char *const kNotebook = "artifact_props_notebook";
const char *const kMessage = "artifact_props_general_message";
const char *const kTypeLabel = "artifact_props_general_type_label";

TGameArtifact &checkedArtifact(TGameArtifact *pArtifact)
{
    CV_ASSERT(pArtifact != nullptr);
    return *pArtifact;
}

} // namespace

// ============================================================ general page

TArtifactPropsGeneralPage::TArtifactPropsGeneralPage(const TGameArtifact &artifact)
    : _m_artifact(artifact), _m_rules(artifact)
{
    OnInitDialog();
}

TArtifactPropsGeneralPage::~TArtifactPropsGeneralPage()
{
}

bool TArtifactPropsGeneralPage::OnInitDialog()
{
    _m_rules.init();
    const char *typeName = _m_artifact.getTypeName();
    _m_typeName = typeName != nullptr ? typeName : "";
    connectTextInsertHandler(kMessage, on_artifact_props_general_message_insert_text);
    TFillGuard guard;
    gtk_label_set_text(GTK_LABEL(_widget(kTypeLabel)), gameTextToUtf8(_m_typeName.c_str()).c_str());
    setTextViewGameText(kMessage, _m_rules.getMessage());
    return true;
}

bool TArtifactPropsGeneralPage::OnOK()
{
    // A paste may have made the text longer than the guard lets typing go:
    // the rules keep the first 300 bytes.
    _m_rules.read(getTextViewGameText(kMessage));
    return true;
}

// ================================================================== sheet

TArtifactPropsSheet::TArtifactPropsSheet(void *, TGameArtifact *pArtifact) : _m_pArtifact(pArtifact), _m_result(0)
{
    TGameArtifact &artifact = checkedArtifact(pArtifact);
    // A failure of the second page deletes the first (unique_ptr member).
    _m_pGeneralPage = newDialogPart<TArtifactPropsGeneralPage>(artifact);
    _m_pGuardiansPage = newDialogPart<TTreasurePropsGuardiansPage>(artifact, 0u);
}

TArtifactPropsSheet::~TArtifactPropsSheet()
{
    _m_pGuardiansPage.reset();
    _m_pGeneralPage.reset();
}

bool TArtifactPropsSheet::wasModified() const
{
    return _m_pGeneralPage->wasModified() || _m_pGuardiansPage->wasModified();
}

void TArtifactPropsSheet::OnOK()
{
    _m_result = 1;
}

void TArtifactPropsSheet::OnCancel()
{
    _m_result = 2;
}

int TArtifactPropsSheet::DoModal()
{
    selectNotebookPage(kNotebook, 0);
    _m_result = 0;
    artifactPropsSheetModal = this;
    runModalWindow(kWindow, &_m_result);
    artifactPropsSheetModal = nullptr;
    if (_m_result == 1) {
        _m_pGeneralPage->OnOK();
        if (_m_pGeneralPage->wasModified())
            _m_pArtifact->setMessage(_m_pGeneralPage->getMessage());
        _m_pGuardiansPage->OnOK();
        if (_m_pGuardiansPage->wasModified()) {
            _m_pArtifact->setBCustomGuardians(_m_pGuardiansPage->getBCustomGuardians());
            _m_pArtifact->setGuardians(_m_pGuardiansPage->getGuardians());
        }
    }
    return _m_result;
}

extern "C" {

void on_artifact_props_ok_clicked(GtkButton *, gpointer)
{
    if (artifactPropsSheetModal != nullptr)
        artifactPropsSheetModal->OnOK();
}

void on_artifact_props_cancel_clicked(GtkButton *, gpointer)
{
    if (artifactPropsSheetModal != nullptr)
        artifactPropsSheetModal->OnCancel();
}

// Closing the window acts as Cancel; the window is only hidden.
gboolean on_artifact_props_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_artifact_props_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

void on_artifact_props_general_message_insert_text(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text,
                                                   gint len, gpointer)
{
    enforceTextMaxLength(buffer, location, text, len, static_cast<int>(TTreasure::s_kMaxMessageLen));
}

void on_artifact_props_guardians_customize_toggled(GtkToggleButton *, gpointer)
{
    if (TFillGuard::isFilling())
        return;
    guardHandler("on_artifact_props_guardians_customize_toggled", [] {
        if (artifactPropsSheetModal != nullptr)
            artifactPropsSheetModal->getGuardiansPage()->OnCustomizeCheck();
    });
}

void on_seers_hut_props_ok_clicked(GtkButton *, gpointer)
{
}

void on_seers_hut_props_cancel_clicked(GtkButton *, gpointer)
{
}

void on_seers_hut_props_artifact_changed(GtkEditable *, gpointer)
{
}

void on_seers_hut_props_reward_type_changed(GtkEditable *, gpointer)
{
}

void on_seers_hut_props_exp_bonus_changed(GtkEditable *, gpointer)
{
}

void on_seers_hut_props_mana_bonus_changed(GtkEditable *, gpointer)
{
}

void on_seers_hut_props_morale_plus1_toggled(GtkToggleButton *, gpointer)
{
}

void on_seers_hut_props_morale_plus2_toggled(GtkToggleButton *, gpointer)
{
}

void on_seers_hut_props_morale_plus3_toggled(GtkToggleButton *, gpointer)
{
}

void on_seers_hut_props_resource_quantity_changed(GtkEditable *, gpointer)
{
}

gboolean on_seers_hut_props_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    return FALSE;
}
}
