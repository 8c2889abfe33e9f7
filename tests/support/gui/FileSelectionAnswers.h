#ifndef CV_TESTS_SUPPORT_GUI_FILESELECTIONANSWERS_H
#define CV_TESTS_SUPPORT_GUI_FILESELECTIONANSWERS_H

// An answer to a file selection of the interface description: once the
// dialog is on the screen, the name is put in and its OK button clicked
// (XTEST), as a user typing the name would.

#include "support/gui/GuiTest.h"

#include <string>

inline void typeFileName(TScheduledAnswers &answers, const char *dialog, const char *okButton,
                         const std::string &name)
{
    const std::string d = dialog, ok = okButton;
    answers.run(dialog, [d, ok, name] {
        gtk_file_selection_set_filename(GTK_FILE_SELECTION(testWidget(d.c_str())), name.c_str());
        xtestClick(testWidget(ok.c_str()));
    });
}

// The same, but the name goes into the window's entry as the user types it
// there, whole: the window stays in the folder it shows.
inline void typeIntoFileEntry(TScheduledAnswers &answers, const char *dialog, const char *okButton,
                              const std::string &name)
{
    const std::string d = dialog, ok = okButton;
    answers.run(dialog, [d, ok, name] {
        GtkFileSelection *selection = GTK_FILE_SELECTION(testWidget(d.c_str()));
        gtk_entry_set_text(GTK_ENTRY(selection->selection_entry), name.c_str());
        xtestClick(testWidget(ok.c_str()));
    });
}

#endif
