#include "ValidationDlg.h"

#include "DialogWindows.h"
#include "MapValidation.h"

void showMapValidation(const TGameMap &map)
{
    TMapValidationFunc validate(map);
    std::string notes = validate();
    setTextViewGameText("validation_text", notes);
    showModelessWindow("validation_dlg");
}

extern "C" {

void on_validation_ok_clicked(GtkButton *, gpointer)
{
    hideWindow("validation_dlg");
}

gboolean on_validation_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    hideWindow("validation_dlg");
    return TRUE;
}
}
