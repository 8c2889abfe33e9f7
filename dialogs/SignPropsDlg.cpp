#include "SignPropsDlg.h"

#include "DialogWindows.h"

#include "Assert.h"
#include "ObjectSpecializations.h"
#include "cppbridge.h"

TSignPropsDlg *signModalPtr = nullptr;

namespace {

const char *const kWindow = "sign_props_dlg";
const char *const kMessage = "sign_props_message";

TSign &checkedSign(TSign *sign)
{
    CV_ASSERT(sign != nullptr);
    return *sign;
}

} // namespace

TSignPropsDlg::TSignPropsDlg(CWnd *, TSign *sign) : _m_pSign(sign), _m_rules(checkedSign(sign)), _m_result(0)
{
}

TSignPropsDlg::~TSignPropsDlg()
{
}

bool TSignPropsDlg::OnInitDialog()
{
    _m_rules.init();
    connectTextInsertHandler(kMessage, on_sign_props_message_insert_text);
    TFillGuard guard;
    setTextViewGameText(kMessage, _m_rules.getText());
    return true;
}

int TSignPropsDlg::DoModal()
{
    _m_result = 0;
    signModalPtr = this;
    runModalWindow(kWindow, &_m_result);
    signModalPtr = nullptr;
    if (_m_result == 1)
        _m_rules.apply(_m_pSign);
    return _m_result;
}

void TSignPropsDlg::OnOK()
{
    _m_rules.read(getTextViewGameText(kMessage));
    _m_result = 1;
}

void TSignPropsDlg::OnCancel()
{
    _m_result = 2;
}

bool editSignProperties(CWnd *parent, TSign *sign)
{
    TSignPropsDlg dlg(parent, sign);
    dlg.OnInitDialog();
    dlg.DoModal();
    return dlg.wasModified();
}

extern "C" {

void on_sign_props_ok_clicked(GtkButton *, gpointer)
{
    guardHandler("on_sign_props_ok_clicked", [] {
        if (signModalPtr != nullptr)
            signModalPtr->OnOK();
    });
}

void on_sign_props_cancel_clicked(GtkButton *, gpointer)
{
    if (signModalPtr != nullptr)
        signModalPtr->OnCancel();
}

gboolean on_sign_props_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_sign_props_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

void on_sign_props_message_insert_text(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text, gint len, gpointer)
{
    enforceTextMaxLength(buffer, location, text, len, static_cast<int>(TSign::s_kMaxTextLen));
}
}
