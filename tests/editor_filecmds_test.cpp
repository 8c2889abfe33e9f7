// The file commands and the main window's own dialogs, in a running editor:
// new maps of every size, open (the name, then the name with ".cvm"; a
// refused file keeps the map), save and save as (through the document's
// safe save, asking before an existing file is replaced; a failed save
// keeps the map modified), text export and import, the options, and the
// question before unsaved work is dropped by New, Open, Exit, the abort
// button and closing the main window; every question and message stands
// over the window that asked, a refused file leaves the view as it was, and
// file names in messages keep their own characters. Dialogs are answered
// from scheduled timeouts; the endings of the program run in death-test
// children.
#include "support/DocTestSupport.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/gui/FileSelectionAnswers.h"
#include "support/gui/GuiTest.h"

#include "FileCommands.h"
#include "MainWindow.h"
#include "MapEditWnd.h"
#include "MapDoc.h"
#include "MapView.h"
#include "SafeFile.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

TMapDoc *doc()
{
    return mapViewPtr->getPDocument();
}

const TGameMap &map()
{
    return *doc()->getPMap();
}

// A change the user made: the map's name, with an undo snapshot.
void rename(const char *name)
{
    doc()->backupMap();
    doc()->getPMap()->setName(name);
    doc()->SetModifiedFlag();
}

// A fresh unmodified new map of 72 x 72 cells on two levels, surface shown,
// no file name; every dialog of the file commands hidden.
void freshMap()
{
    showSurfaceLevel();
    doc()->setNewMapParams(1, true);
    doc()->OnNewDocument();
    mapViewPtr->OnInitialUpdate();
    g_free(currentFileName);
    currentFileName = nullptr;
    enableWidget("underground_button", true);
    for (const char *w : {"open_map_dlg", "save_map_dlg", "import_text_dlg", "export_text_dlg", "new_map_dlg",
                          "options_dlg", "about_dlg"})
        gtk_widget_hide(testWidget(w));
    pumpPending();
}

std::string fileName()
{
    return currentFileName ? currentFileName : "";
}

// The name of the map in a file, read by a document of its own (the
// editor's document keeps the message box for its messages).
std::string nameInFile(const fs::path &file)
{
    TMapDocPrompter *editorPrompter = TMapDoc::getPrompter();
    std::string name = "<refused>";
    {
        TTestDoc other;
        if (other->openReporting(file.c_str()))
            name = other.map().getName();
    }
    TMapDoc::setPrompter(editorPrompter);
    return name;
}


// Schedules the message box's OK, keeping its text.
void acknowledge(TScheduledAnswers &answers, std::string *text)
{
    answers.click("ok_msgbox", "ok_msgbox_button", [text](GtkWidget *) {
        if (text)
            *text = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
    });
}

class FileCommandsTest : public TTempFolderTest {
protected:
    FileCommandsTest() : TTempFolderTest("cv-filecmds") {}
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }
    void SetUp() override
    {
        TTempFolderTest::SetUp();
        freshMap();
    }
    void TearDown() override
    {
        setSafeWriteFaultHook(nullptr);
        freshMap();
        TTempFolderTest::TearDown();
    }
};

// ---------------------------------------------------------------- names

TEST(FileNameRules, ExtensionIsAppendedUnlessTheLastPartHasIt)
{
    const struct {
        const char *name, *extension, *expected;
    } cases[] = {
        {"map", ".cvm", "map.cvm"},
        {"/tmp/my.maps/first", ".cvm", "/tmp/my.maps/first.cvm"},
        {"first.cvm", ".cvm", "first.cvm"},
        {"FIRST.CvM", ".cvm", "FIRST.CvM"},
        {"first.cvm.bak", ".cvm", "first.cvm.bak.cvm"},
        {"first.", ".cvm", "first..cvm"},
        {"texts", ".txt", "texts.txt"},
        {"texts.TXT", ".txt", "texts.TXT"},
        {"texts.cvm", ".txt", "texts.cvm.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, nameWithExtension(c.name, c.extension)) << c.name << " + " << c.extension;
}

TEST_F(FileCommandsTest, WritableMapFileNames)
{
    writeFileBytes(dir / "old.cvm", "old");
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "old.cvm", dir / "link.cvm");
    EXPECT_TRUE(canWriteMapFile((dir / "new.cvm").c_str()));
    EXPECT_TRUE(canWriteMapFile((dir / "old.cvm").c_str()));
    EXPECT_TRUE(canWriteMapFile((dir / "link.cvm").c_str()));
    EXPECT_FALSE(canWriteMapFile((dir / "sub").c_str()));
    EXPECT_FALSE(canWriteMapFile((dir / "missing" / "new.cvm").c_str()));
    // Asking never touches the file.
    EXPECT_EQ("old", readFileBytes(dir / "old.cvm"));
}

// ---------------------------------------------------------------- new

TEST_F(FileCommandsTest, NewMapOfEachSizeWithOneAndTwoLevels)
{
    const char *const buttons[] = {"new_map_36x36", "new_map_72x72", "new_map_108x108", "new_map_144x144"};
    const unsigned dims[] = {36, 72, 108, 144};
    for (unsigned size = 0; size < 4; ++size) {
        for (bool two : {false, true}) {
            SCOPED_TRACE(std::string(buttons[size]) + (two ? " two levels" : " one level"));
            writeFileBytes(dir / "named.cvm", "");
            currentFileName = g_strdup((dir / "named.cvm").c_str());
            new_request();
            ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("new_map_dlg")); }));
            // The dialog offers the medium two-level map each time.
            EXPECT_TRUE(isChecked("new_map_72x72"));
            EXPECT_TRUE(isChecked("new_map_two_level"));
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget(buttons[size])), TRUE);
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("new_map_two_level")), two);
            xtestClick(testWidget("new_map_ok"));
            ASSERT_TRUE(pumpUntil([] { return !gtk_widget_get_visible(testWidget("new_map_dlg")); }));
            EXPECT_EQ(size, map().getSize());
            EXPECT_EQ(dims[size], TGameMap::getDimension(map().getSize()));
            EXPECT_EQ(two, map().isTwoLayer());
            EXPECT_EQ(two, gtk_widget_get_sensitive(testWidget("underground_button")) != FALSE);
            EXPECT_FALSE(doc()->IsModified());
            EXPECT_EQ(nullptr, currentFileName);  // the next Save asks for a name
        }
    }
}

TEST_F(FileCommandsTest, NewMapWhileTheSecondLevelIsShownShowsTheSurface)
{
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("underground_button")), TRUE);
    pumpPending();
    ASSERT_TRUE(mapViewPtr->getViewUnderground());
    new_request();
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("new_map_two_level")), FALSE);
    gtk_button_clicked(GTK_BUTTON(testWidget("new_map_ok")));
    EXPECT_FALSE(mapViewPtr->getViewUnderground());
    EXPECT_FALSE(isChecked("underground_button"));
    EXPECT_FALSE(gtk_widget_get_sensitive(testWidget("underground_button")));
}

TEST_F(FileCommandsTest, NewMapDialogCancelAndCloseKeepTheMap)
{
    rename("Kept");
    const TGameMap *before = doc()->getPMap();
    for (bool close : {false, true}) {
        TScheduledAnswers answers;
        answers.click("yesno_dlg", "yesno_no_button");
        new_request();
        ASSERT_TRUE(isOnScreen(testWidget("new_map_dlg")) || pumpUntil([] { return isOnScreen(testWidget("new_map_dlg")); }));
        if (close)
            on_new_map_dlg_delete_event(testWidget("new_map_dlg"), nullptr, nullptr);
        else
            xtestClick(testWidget("new_map_cancel"));
        ASSERT_TRUE(pumpUntil([] { return !gtk_widget_get_visible(testWidget("new_map_dlg")); }));
        EXPECT_EQ(before, doc()->getPMap());
        EXPECT_EQ("Kept", map().getName());
    }
}

// ---------------------------------------------------------------- save

TEST_F(FileCommandsTest, SaveAsAsksForANameAndAppendsTheExtension)
{
    rename("First");
    TScheduledAnswers answers;
    typeFileName(answers, "save_map_dlg", "save_map_ok", (dir / "first").string());
    EXPECT_TRUE(save_request(nullptr));
    EXPECT_EQ(0u, answers.pending());
    EXPECT_FALSE(gtk_widget_get_visible(testWidget("save_map_dlg")));
    EXPECT_EQ((dir / "first.cvm").string(), fileName());
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_TRUE(fs::exists(dir / "first.cvm"));
    EXPECT_EQ("First", nameInFile(dir / "first.cvm"));
}

TEST_F(FileCommandsTest, SaveWithARememberedNameWritesWithoutAsking)
{
    rename("Second");
    writeFileBytes(dir / "second.cvm", "old bytes");
    currentFileName = g_strdup((dir / "second.cvm").c_str());
    // Nothing is scheduled: a question or a dialog would wait for ever.
    on_save_button_clicked(nullptr, nullptr);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ("Second", nameInFile(dir / "second.cvm"));
}

TEST_F(FileCommandsTest, SaveAsOverAnExistingFileAsksFirst)
{
    rename("Third");
    writeFileBytes(dir / "third.cvm", "old bytes");
    const std::string target = (dir / "THIRD").string() + ".CVM";
    fs::rename(dir / "third.cvm", target);
    struct Case {
        const char *answer;  // to "File Exists! Overwrite?"
        bool saved;
    } cases[] = {{"yesno_no_button", false}, {"yesno_yes_button", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        TScheduledAnswers answers;
        std::string asked;
        typeFileName(answers, "save_map_dlg", "save_map_ok", target);
        answers.click("yesno_dlg", c.answer,
                      [&](GtkWidget *) { asked = gtk_label_get_text(GTK_LABEL(testWidget("yesno_label"))); });
        // No keeps the dialog open and waiting; then Cancel.
        bool stillOpen = false;
        if (!c.saved)
            answers.when("the box answered", [] { return !isOnScreen(testWidget("yesno_dlg")); }, [&] {
                stillOpen = isOnScreen(testWidget("save_map_dlg"));
                xtestClick(testWidget("save_map_cancel"));
            });
        EXPECT_EQ(c.saved, save_request(nullptr));
        EXPECT_EQ(0u, answers.pending());
        EXPECT_EQ("File Exists! Overwrite?", asked);
        if (c.saved) {
            EXPECT_EQ(target, fileName());
            EXPECT_EQ("Third", nameInFile(target));
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ("old bytes", readFileBytes(target));
            EXPECT_TRUE(doc()->IsModified());
            EXPECT_EQ(nullptr, currentFileName);
        }
    }
}

TEST_F(FileCommandsTest, SaveDialogCancelAndCloseSaveNothing)
{
    rename("Unsaved");
    for (bool close : {false, true}) {
        TScheduledAnswers answers;
        if (close)
            answers.close("save_map_dlg");
        else
            answers.click("save_map_dlg", "save_map_cancel");
        EXPECT_FALSE(save_request(nullptr));
        EXPECT_EQ(0u, answers.pending());
        EXPECT_TRUE(doc()->IsModified());
        EXPECT_EQ(nullptr, currentFileName);
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

bool failSync(TSafeWriteStep step)
{
    return step == TSafeWriteStep::kSync;
}

TEST_F(FileCommandsTest, FailedSaveKeepsTheOldFileAndTheMapModified)
{
    rename("Failing");
    writeFileBytes(dir / "kept.cvm", "old bytes");
    // A file that cannot be made at all: the editor's own message.
    {
        TScheduledAnswers answers;
        std::string shown;
        acknowledge(answers, &shown);
        const std::string missing = (dir / "no-folder" / "x.cvm").string();
        EXPECT_FALSE(save_request(missing.c_str()));
        EXPECT_EQ("Couldn't open \"" + missing + "\"!", shown);
    }
    // A write that fails on the way: the document's message; the old file
    // keeps every byte and no name is taken.
    {
        setSafeWriteFaultHook(failSync);
        TScheduledAnswers answers;
        std::string shown;
        typeFileName(answers, "save_map_dlg", "save_map_ok", (dir / "kept.cvm").string());
        answers.click("yesno_dlg", "yesno_yes_button");
        acknowledge(answers, &shown);
        EXPECT_FALSE(save_request(nullptr));
        EXPECT_EQ(0u, answers.pending());
        EXPECT_NE(std::string::npos, shown.find("kept.cvm")) << shown;
        setSafeWriteFaultHook(nullptr);
    }
    EXPECT_EQ("old bytes", readFileBytes(dir / "kept.cvm"));
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(nullptr, currentFileName);
    EXPECT_EQ("Failing", map().getName());
}

// Every question and message stands over the window that asked, read back
// as the box's WM_TRANSIENT_FOR from the X server while it is shown: over
// the file window for what Save As asks and reports, over the main window
// for what the tool bar's Save reports. (A window manager keeps a box above
// that window; one left under the file window would look frozen and take
// the next Return unseen.)
TEST_F(FileCommandsTest, QuestionsAndMessagesStandOverTheWindowThatAsked)
{
    rename("Owned");
    writeFileBytes(dir / "there.cvm", "old bytes");
    const struct {
        const char *what;
        const char *box, *answer;
        std::function<void(TScheduledAnswers &)> before, after; // answers before and after the box's
        std::function<void()> start;
        const char *owner;
    } rows[] = {
        {"Save As over an existing file", "yesno_dlg", "yesno_no_button",
         [&](TScheduledAnswers &a) { typeFileName(a, "save_map_dlg", "save_map_ok", (dir / "there").string()); },
         [](TScheduledAnswers &a) {
             a.when([] { return !isOnScreen(testWidget("yesno_dlg")); },
                    [] { xtestClick(testWidget("save_map_cancel")); });
         },
         [] { save_request(nullptr); }, "save_map_dlg"},
        {"Save As into a folder that cannot be written (there is none)", "ok_msgbox", "ok_msgbox_button",
         [&](TScheduledAnswers &a) {
             // The whole path typed into the name entry: the file window
             // does not go to a folder that is not there.
             const std::string typed = (dir / "no-folder" / "x").string();
             a.run("save_map_dlg", [typed] {
                 gtk_entry_set_text(GTK_ENTRY(GTK_FILE_SELECTION(testWidget("save_map_dlg"))->selection_entry),
                                    typed.c_str());
                 xtestClick(testWidget("save_map_ok"));
             });
         },
         nullptr, [] { save_request(nullptr); }, "save_map_dlg"},
        {"Save As whose writing fails", "ok_msgbox", "ok_msgbox_button",
         [&](TScheduledAnswers &a) {
             setSafeWriteFaultHook(failSync);
             typeFileName(a, "save_map_dlg", "save_map_ok", (dir / "failing").string());
         },
         nullptr, [] { save_request(nullptr); }, "save_map_dlg"},
        {"the tool bar's Save into a folder that cannot be written", "ok_msgbox", "ok_msgbox_button",
         [&](TScheduledAnswers &) { currentFileName = g_strdup((dir / "no-folder" / "y.cvm").c_str()); },
         nullptr,
         [] {
             xtestClick(testWidget("save_button"));
             pumpUntil([] { return isOnScreen(testWidget("ok_msgbox")); });
             pumpUntil([] { return !isOnScreen(testWidget("ok_msgbox")); });
         },
         "MainWindow"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TScheduledAnswers answers;
        r.before(answers);
        unsigned long owner = 0, expected = 1;
        answers.click(r.box, r.answer, [&](GtkWidget *box) {
            owner = transientForOnServer(box);
            expected = xWindowOf(testWidget(r.owner));
        });
        if (r.after)
            r.after(answers);
        r.start();
        EXPECT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("save_map_dlg")); }));
        setSafeWriteFaultHook(nullptr);
        EXPECT_NE(0u, expected);
        EXPECT_EQ(expected, owner) << r.box << " does not stand over " << r.owner;
        g_free(currentFileName);
        currentFileName = nullptr;
    }
    EXPECT_EQ("old bytes", readFileBytes(dir / "there.cvm"));
    EXPECT_TRUE(doc()->IsModified());
}

// ---------------------------------------------------------------- open

TEST_F(FileCommandsTest, OpenTriesTheNameThenTheNameWithTheExtension)
{
    rename("On disk");
    ASSERT_TRUE(save_request((dir / "disk.cvm").c_str()));
    freshMap();
    TScheduledAnswers answers;
    typeFileName(answers, "open_map_dlg", "open_map_ok", (dir / "disk").string());
    open_request();
    ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("open_map_dlg")); }));
    EXPECT_EQ("On disk", map().getName());
    EXPECT_EQ((dir / "disk.cvm").string(), fileName());
    EXPECT_FALSE(doc()->IsModified());
    // A later Save writes to the file that opened.
    rename("Again");
    EXPECT_TRUE(save_request(currentFileName));
    EXPECT_EQ("Again", nameInFile(dir / "disk.cvm"));
}

TEST_F(FileCommandsTest, FailedOpenKeepsTheMapAndItsName)
{
    writeFileBytes(dir / "damaged.cvm", "not a map");
    rename("Mine");
    currentFileName = g_strdup((dir / "mine.cvm").c_str());
    const TGameMap *before = doc()->getPMap();
    struct Case {
        std::string path;
        std::string message;  // "" : the document's own message
    } cases[] = {
        {(dir / "nothing").string(),
         "Couldn't open \"" + (dir / "nothing").string() + "\" or \"" + (dir / "nothing").string() + ".cvm\"!"},
        {(dir / "damaged").string(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        TScheduledAnswers answers;
        std::string shown;
        acknowledge(answers, &shown);
        EXPECT_FALSE(doOpen(c.path.c_str()));
        EXPECT_EQ(0u, answers.pending());
        if (!c.message.empty())
            EXPECT_EQ(c.message, shown);
        else
            EXPECT_FALSE(shown.empty());
        EXPECT_EQ(before, doc()->getPMap());
        EXPECT_EQ("Mine", map().getName());
        EXPECT_TRUE(doc()->IsModified());
        EXPECT_EQ((dir / "mine.cvm").string(), fileName());
    }
}

TEST_F(FileCommandsTest, OpeningAOneLevelMapWhileTheSecondLevelIsShown)
{
    doc()->setNewMapParams(0, false);
    doc()->OnNewDocument();
    ASSERT_TRUE(save_request((dir / "flat.cvm").c_str()));
    freshMap();
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("underground_button")), TRUE);
    pumpPending();
    ASSERT_TRUE(mapViewPtr->getViewUnderground());
    ASSERT_TRUE(doOpen((dir / "flat.cvm").c_str()));
    EXPECT_FALSE(map().isTwoLayer());
    EXPECT_FALSE(mapViewPtr->getViewUnderground());
    EXPECT_FALSE(isChecked("underground_button"));
    EXPECT_FALSE(gtk_widget_get_sensitive(testWidget("underground_button")));
}

// A file that is not opened leaves the view as it was: the second level
// stays shown, the level button pressed and sensitive, the view where it
// was. Opened through the Open window, as a designer opens a file.
TEST_F(FileCommandsTest, ARefusedOpenLeavesTheViewAsItWas)
{
    writeFileBytes(dir / "damaged.cvm", "not a map");
    // The version number of the format before (13), uncompressed.
    writeFileBytes(dir / "other-version.cvm", std::string("\x0d\x00\x00\x00", 4));
    const struct {
        const char *what;
        std::string name;
        std::string message; // what the message box says
    } rows[] = {
        {"no such file", (dir / "nothing").string(),
         "Couldn't open \"" + (dir / "nothing").string() + "\" or \"" + (dir / "nothing.cvm").string() + "\"!"},
        {"a text, no map file", (dir / "damaged.cvm").string(),
         "\"" + (dir / "damaged.cvm").string() + "\" is not a map file."},
        {"another format version", (dir / "other-version.cvm").string(),
         "This map has format version 13; the editor reads version 14 only."},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        xtestClick(testWidget("underground_button"));
        ASSERT_TRUE(pumpUntil([] { return mapViewPtr->getViewUnderground(); }));
        mapEditWndPtr->OnVScroll(53); // a cell down: the view is not at its start
        pumpPending();
        const CPoint origin = mapEditWndPtr->getViewOrigin();
        const TGameMap *before = doc()->getPMap();
        TScheduledAnswers answers;
        std::string shown;
        typeFileName(answers, "open_map_dlg", "open_map_ok", r.name);
        acknowledge(answers, &shown);
        on_open_button_clicked(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("ok_msgbox")); }));
        EXPECT_EQ(r.message, shown);
        EXPECT_EQ(before, doc()->getPMap());
        EXPECT_TRUE(mapViewPtr->getViewUnderground());
        EXPECT_TRUE(isChecked("underground_button"));
        EXPECT_TRUE(gtk_widget_get_sensitive(testWidget("underground_button")));
        EXPECT_EQ(origin.x, mapEditWndPtr->getViewOrigin().x);
        EXPECT_EQ(origin.y, mapEditWndPtr->getViewOrigin().y);
        freshMap();
    }
}

// File names outside ASCII come out in message boxes as they are (UTF-8,
// the file names' own encoding here), not converted as game text: the
// editor's own messages and the document's.
TEST_F(FileCommandsTest, FileNamesInMessagesKeepTheirOwnCharacters)
{
    const std::string folder = (dir / "kart\xC3\xB6r").string(); // "kartör"
    fs::create_directory(folder);
    const std::string name = "l\xC3\xA4nder-\xE2\x82\xAC"; // "länder-€"
    writeFileBytes(folder + "/" + name + ".txt", "no texts of a map");
    rename("Named");
    const struct {
        const char *what;
        std::function<void(TScheduledAnswers &)> before; // answers before the message's
        std::function<void()> go;
        std::string expectedName;
    } rows[] = {
        {"Save where no file can be made", nullptr,
         [&] { save_request((folder + "/missing/" + name + ".cvm").c_str()); },
         folder + "/missing/" + name + ".cvm"},
        {"Open of a file that is not there", nullptr, [&] { doOpen((folder + "/" + name).c_str()); },
         folder + "/" + name + ".cvm"},
        {"a write that fails", nullptr,
         [&] {
             setSafeWriteFaultHook(failSync);
             save_request((folder + "/" + name + ".cvm").c_str());
             setSafeWriteFaultHook(nullptr);
         },
         folder + "/" + name + ".cvm"},
        {"a text import refused",
         [&](TScheduledAnswers &a) {
             typeFileName(a, "import_text_dlg", "import_text_ok", folder + "/" + name + ".txt");
         },
         [] { on_menuitem_file_importtext_activate(nullptr, nullptr); }, folder + "/" + name + ".txt"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TScheduledAnswers answers;
        std::string shown;
        if (r.before)
            r.before(answers);
        acknowledge(answers, &shown);
        r.go();
        ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("ok_msgbox")); }));
        EXPECT_NE(std::string::npos, shown.find(r.expectedName)) << shown;
        EXPECT_TRUE(g_utf8_validate(shown.c_str(), -1, nullptr));
    }
    EXPECT_EQ("Named", map().getName());
}

// ---------------------------------------------------------------- the question

// New and Open with a modified map: each answer to "Save current map?".
TEST_F(FileCommandsTest, NewAndOpenAskBeforeDroppingChanges)
{
    struct Case {
        const char *name;
        std::function<void(TScheduledAnswers &, const fs::path &)> answer;
        bool goesOn;     // the command's dialog comes up
        bool savedFile;  // the map was written first
    };
    const Case cases[] = {
        {"no", [](TScheduledAnswers &a, const fs::path &) { a.click("yesno_dlg", "yesno_no_button"); }, true, false},
        {"closed", [](TScheduledAnswers &a, const fs::path &) { a.close("yesno_dlg"); }, false, false},
        {"yes, saved",
         [](TScheduledAnswers &a, const fs::path &d) {
             a.click("yesno_dlg", "yesno_yes_button");
             typeFileName(a, "save_map_dlg", "save_map_ok", (d / "asked").string());
         },
         true, true},
        {"yes, save cancelled",
         [](TScheduledAnswers &a, const fs::path &) {
             a.click("yesno_dlg", "yesno_yes_button");
             a.click("save_map_dlg", "save_map_cancel");
         },
         false, false},
    };
    for (const char *dialog : {"new_map_dlg", "open_map_dlg"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(dialog) + ": " + c.name);
            freshMap();
            fs::remove(dir / "asked.cvm");
            rename("Changed");
            TScheduledAnswers answers;
            std::string asked;
            answers.run("yesno_dlg", [&] { asked = gtk_label_get_text(GTK_LABEL(testWidget("yesno_label"))); });
            c.answer(answers, dir);
            if (std::string(dialog) == "new_map_dlg")
                on_new_button_clicked(nullptr, nullptr);
            else
                on_open_button_clicked(nullptr, nullptr);
            EXPECT_EQ(0u, answers.pending());
            EXPECT_EQ("Save current map?", asked);
            EXPECT_EQ(c.goesOn, gtk_widget_get_visible(testWidget(dialog)) != FALSE);
            EXPECT_EQ(c.savedFile, fs::exists(dir / "asked.cvm"));
            EXPECT_EQ("Changed", map().getName());
        }
    }
}

// Exit, the abort button and closing the main window, where the editor
// keeps running: closing the question, or yes with the save not done.
TEST_F(FileCommandsTest, EndingKeepsRunningWhenTheQuestionIsClosedOrTheSaveDoesNotHappen)
{
    const std::function<void()> enders[] = {
        [] { on_menuitem_file_exit_activate(nullptr, nullptr); },
        [] { on_abort_button_clicked(nullptr, nullptr); },
        [] { on_MainWindow_delete_event(testWidget("MainWindow"), nullptr, nullptr); },
    };
    for (const auto &end : enders) {
        rename("Unsaved work");
        {
            TScheduledAnswers answers;
            answers.close("yesno_dlg");
            end();
            EXPECT_EQ(0u, answers.pending());
        }
        {
            TScheduledAnswers answers;
            answers.click("yesno_dlg", "yesno_yes_button");
            answers.click("save_map_dlg", "save_map_cancel");
            end();
            EXPECT_EQ(0u, answers.pending());
        }
        // Still here, map untouched.
        EXPECT_TRUE(doc()->IsModified());
        EXPECT_EQ("Unsaved work", map().getName());
        EXPECT_TRUE(isOnScreen(testWidget("MainWindow")));
    }
}

// ---------------------------------------------------------------- texts

TEST_F(FileCommandsTest, ExportAndImportTexts)
{
    rename("Exported name");
    {
        TScheduledAnswers answers;
        typeFileName(answers, "export_text_dlg", "export_text_ok", (dir / "texts").string());
        on_menuitem_file_exporttext_activate(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && fs::exists(dir / "texts.txt"); }));
    }
    EXPECT_FALSE(gtk_widget_get_visible(testWidget("export_text_dlg")));
    EXPECT_EQ(0600u, static_cast<unsigned>(fs::status(dir / "texts.txt").permissions()) & 0777u);
    rename("Another name");
    doc()->SetModifiedFlag(false);
    {
        TScheduledAnswers answers;
        std::string shown;
        typeFileName(answers, "import_text_dlg", "import_text_ok", (dir / "texts.txt").string());
        acknowledge(answers, &shown);
        on_menuitem_file_importtext_activate(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0; }));
        pumpUntil([] { return !isOnScreen(testWidget("ok_msgbox")); });
        EXPECT_FALSE(shown.empty());
    }
    EXPECT_EQ("Exported name", map().getName());
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_TRUE(doc()->canUndo());
}

// ---------------------------------------------------------------- busy clicks

// Whatever holds GTK's grab, when it is not on the screen: then no window
// takes mouse, keys or close buttons any more.
GtkWidget *grabHolderOffScreen()
{
    GtkWidget *grab = gtk_grab_get_current();
    return grab && !isOnScreen(grab) ? grab : nullptr;
}

// Lets go of such a grab, so that the tests after a failed one still run.
void dropGrabHeldOffScreen()
{
    while (GtkWidget *grab = grabHolderOffScreen()) {
        if (GTK_IS_MENU_SHELL(grab))
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(grab));
        if (gtk_widget_has_grab(grab))
            gtk_grab_remove(grab);
    }
}

void pressEscape()
{
    xtestKeyState(GDK_Escape, true);
    xtestKeyState(GDK_Escape, false);
}

// Two presses on the folder pulldown of a file window while the editor is
// busy: a timeout holds the main loop while XTEST presses, so both wait in
// the queue when the loop goes on. A double click on each file window, and
// the space bar on the focused pulldown followed by a click. Afterwards no
// pop-up holds the grab off the screen, the second press has opened the
// pulldown's menu (as any click on it does; Escape closes it), Cancel
// closes the window and the File menu opens.
TEST_F(FileCommandsTest, FileWindowsAnswerAfterPressesOnTheFolderPulldownWhileBusy)
{
    const std::function<void()> showSave = [] { EXPECT_FALSE(save_request(nullptr)); };
    const struct {
        const char *dialog, *cancel;
        std::function<void()> show;  // the save window's loop returns once it is closed
        bool spaceBarFirst;          // else a double click
    } cases[] = {
        {"open_map_dlg", "open_map_cancel", [] { open_request(); }, false},
        {"save_map_dlg", "save_map_cancel", showSave, false},
        {"import_text_dlg", "import_text_cancel", [] { showImportTextDialog(); }, false},
        {"export_text_dlg", "export_text_cancel", [] { showExportTextDialog(); }, false},
        {"save_map_dlg", "save_map_cancel", showSave, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.spaceBarFirst ? ", space bar and click" : ", double click"));
        GtkWidget *dialog = testWidget(c.dialog);
        GtkWidget *pulldown = GTK_FILE_SELECTION(dialog)->history_pulldown;
        GtkWidget *openMenuItem = testWidget("menuitem_file_open");
        std::string offScreenGrab;
        bool menuOpened = false, cancelAnswered = false, fileMenuAnswered = false;

        TScheduledAnswers answers;
        answers.run(c.dialog, [&] {
            GtkAllocation a;
            gtk_widget_get_allocation(pulldown, &a);
            xtestMoveOnWidget(pulldown, a.width / 2, a.height / 2);
            if (c.spaceBarFirst) {
                gtk_widget_grab_focus(pulldown);
                xtestKeyState(GDK_space, true);
                xtestKeyState(GDK_space, false);
            } else {
                xtestButton(1, true);
                xtestButton(1, false);
            }
            g_usleep(40 * 1000);
            xtestButton(1, true);
            xtestButton(1, false);
            waitForSentInputTaken();
        });
        // Both presses handled: what they left is looked at.
        answers.run(nullptr, [&] {
            waitForSentInput();
            if (GtkWidget *grab = grabHolderOffScreen())
                offScreenGrab = G_OBJECT_TYPE_NAME(grab);
            menuOpened = isOnScreen(gtk_option_menu_get_menu(GTK_OPTION_MENU(pulldown)));
            if (menuOpened)
                pressEscape();
        });
        // A grab held off the screen takes every press after it: the steps
        // after one go on at once, and fail.
        answers.when("no grab held on the screen but the file window's",
                     [&] {
                         GtkWidget *grab = gtk_grab_get_current();
                         return grab == nullptr || grab == dialog || !isOnScreen(grab);
                     },
                     [&] { xtestClick(testWidget(c.cancel)); });
        answers.when("the file window closed by Cancel",
                     [&] { return !gtk_widget_get_visible(dialog) || !offScreenGrab.empty(); }, [&] {
                         cancelAnswered = !gtk_widget_get_visible(dialog);
                         xtestClick(testWidget("menuitem_file"));
                     });
        answers.when("the File menu open", [&] { return isOnScreen(openMenuItem) || !offScreenGrab.empty(); }, [&] {
            fileMenuAnswered = isOnScreen(openMenuItem);
            if (fileMenuAnswered)
                pressEscape();
            // What a failure leaves behind goes, and the save window's
            // loop ends.
            dropGrabHeldOffScreen();
            if (gtk_widget_get_visible(dialog))
                gtk_button_clicked(GTK_BUTTON(testWidget(c.cancel)));
        });
        c.show();
        ASSERT_TRUE(waitFor("every answer given", [&] { return answers.pending() == 0; }));
        EXPECT_TRUE(waitFor("the File menu closed and no grab held",
                            [&] { return !isOnScreen(openMenuItem) && gtk_grab_get_current() == nullptr; }));
        EXPECT_EQ("", offScreenGrab) << "holds GTK's grab off the screen";
        EXPECT_TRUE(menuOpened);
        EXPECT_TRUE(cancelAnswered);
        EXPECT_TRUE(fileMenuAnswered);
        EXPECT_FALSE(gtk_widget_get_visible(dialog));
    }
}

// The folder pulldown as it is used: a click opens its menu, a click on an
// item goes to that folder; Tab on it moves the focus on.
TEST_F(FileCommandsTest, FolderPulldownChangesTheFolderAndLetsTabThrough)
{
    fs::create_directory(dir / "inner");
    showImportTextDialog();
    GtkWidget *dialog = testWidget("import_text_dlg");
    GtkFileSelection *selection = GTK_FILE_SELECTION(dialog);
    ASSERT_TRUE(pumpUntil([&] { return isOnScreen(dialog); }));
    gtk_file_selection_set_filename(selection, (dir / "inner").string().append("/").c_str());
    pumpPending();
    GtkWidget *pulldown = selection->history_pulldown;

    gtk_widget_grab_focus(pulldown);
    xtestKey(pulldown, GDK_Tab);
    EXPECT_TRUE(pumpUntil([&] { return !gtk_widget_has_focus(pulldown); }));
    EXPECT_TRUE(gtk_widget_get_visible(dialog));

    xtestClick(pulldown);
    // The menu is made anew for each folder. Its items run from the folder
    // shown up to the root; the second is the folder above. A click soon
    // after the menu came up would only let go of the first one.
    GtkWidget *menu = gtk_option_menu_get_menu(GTK_OPTION_MENU(pulldown));
    ASSERT_TRUE(pumpUntil([&] { return isOnScreen(menu); }));
    GList *items = gtk_container_get_children(GTK_CONTAINER(menu));
    ASSERT_GE(g_list_length(items), 2u);
    GtkWidget *parent = GTK_WIDGET(g_list_nth_data(items, 1));
    g_list_free(items);
    pumpUntil([] { return false; }, 600);
    xtestClick(parent);
    EXPECT_TRUE(pumpUntil([&] { return gtk_grab_get_current() == nullptr; }));
    EXPECT_EQ(dir.string(), gtk_file_selection_get_filename(selection));

    xtestClick(testWidget("import_text_cancel"));
    EXPECT_TRUE(pumpUntil([&] { return !gtk_widget_get_visible(dialog); }));
}

// The folder a file window shows: its name while no file is named.
std::string shownFolder(const char *dialog)
{
    std::string folder = gtk_file_selection_get_filename(GTK_FILE_SELECTION(testWidget(dialog)));
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The folders the Open and the Save window start in, each closed again
// with Cancel (the map is unmodified: no question comes first).
std::pair<std::string, std::string> startFolders()
{
    std::string open, save;
    open_request();
    EXPECT_TRUE(pumpUntil([] { return isOnScreen(testWidget("open_map_dlg")); }));
    open = shownFolder("open_map_dlg");
    xtestClick(testWidget("open_map_cancel"));
    EXPECT_TRUE(pumpUntil([] { return !gtk_widget_get_visible(testWidget("open_map_dlg")); }));
    TScheduledAnswers answers;
    answers.run("save_map_dlg", [&save] {
        save = shownFolder("save_map_dlg");
        xtestClick(testWidget("save_map_cancel"));
    });
    EXPECT_FALSE(save_request(nullptr));
    EXPECT_EQ(0u, answers.pending());
    return {open, save};
}

// The Open and Save windows start in the folder of the map last opened or
// saved, however it was named: chosen in the window, typed whole into its
// entry (the window itself stays where it was), or given on the command
// line, relative or without its extension. A map that does not open, and
// a new map, leave the folder as it was.
TEST_F(FileCommandsTest, OpenAndSaveWindowsStartInTheFolderOfTheLastMap)
{
    const fs::path base = fs::canonical(dir);
    for (const char *sub : {"chosen", "typed", "relative", "bare", "saved"}) {
        fs::create_directory(base / sub);
        ASSERT_TRUE(doSave((base / sub / "map.cvm").c_str()));
    }
    struct Case {
        const char *name;
        std::function<void()> act;
        const char *folder;  // where both windows start afterwards
    } cases[] = {
        {"chosen in the Open window",
         [&] {
             TScheduledAnswers answers;
             typeFileName(answers, "open_map_dlg", "open_map_ok", (base / "chosen" / "map.cvm").string());
             open_request();
             ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("open_map_dlg")); }));
         },
         "chosen"},
        {"typed whole into the Open window",
         [&] {
             TScheduledAnswers answers;
             typeIntoFileEntry(answers, "open_map_dlg", "open_map_ok", (base / "typed" / "map.cvm").string());
             open_request();
             ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("open_map_dlg")); }));
         },
         "typed"},
        {"on the command line, relative to the folder the editor runs in",
         [&] { ASSERT_TRUE(doOpen(fs::relative(base / "relative" / "map.cvm").c_str())); }, "relative"},
        {"on the command line without its extension",
         [&] { ASSERT_TRUE(doOpen((base / "bare" / "map").c_str())); }, "bare"},
        {"a map that does not open",
         [&] {
             TScheduledAnswers answers;
             acknowledge(answers, nullptr);
             EXPECT_FALSE(doOpen((base / "missing" / "map").c_str()));
             EXPECT_EQ(0u, answers.pending());
         },
         "bare"},
        {"saved under a name typed whole into the Save window",
         [&] {
             rename("Saved");
             TScheduledAnswers answers;
             typeIntoFileEntry(answers, "save_map_dlg", "save_map_ok", (base / "saved" / "new").string());
             EXPECT_TRUE(save_request(nullptr));
             EXPECT_EQ(0u, answers.pending());
         },
         "saved"},
        {"a new map", [&] { freshMap(); }, "saved"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        const auto folders = startFolders();
        EXPECT_EQ((base / c.folder).string(), folders.first);
        EXPECT_EQ((base / c.folder).string(), folders.second);
    }
}

// ---------------------------------------------------------------- options

TEST_F(FileCommandsTest, OptionsSetTheSpecialTileFrequencyAndRepaintOnRequest)
{
    TMapDoc::setSpecialTileFrequency(3);
    showOptionsDialog();
    GtkRange *scale = GTK_RANGE(testWidget("tile_freq_scale"));
    GtkAdjustment *a = gtk_range_get_adjustment(scale);
    EXPECT_EQ(3.0, gtk_range_get_value(scale));
    EXPECT_EQ(0.0, a->lower);
    EXPECT_EQ(8.0, a->upper);
    EXPECT_EQ(0.0, a->page_size);  // so that 8 can be chosen
    EXPECT_FALSE(isChecked("repaint_map"));
    // The slider's top end, and a value between steps cut to a whole one.
    gtk_range_set_value(scale, 8);
    EXPECT_EQ(8.0, gtk_range_get_value(scale));
    gtk_range_set_value(scale, 5.7);
    xtestClick(testWidget("options_apply"));
    ASSERT_TRUE(pumpUntil([] { return TMapDoc::getSpecialTileFrequency() == 5; }));
    EXPECT_FALSE(doc()->IsModified());  // without "repaint_map" only the frequency
    EXPECT_TRUE(isOnScreen(testWidget("options_dlg")));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("repaint_map")), TRUE);
    gtk_range_set_value(scale, 0);
    xtestClick(testWidget("options_ok"));
    ASSERT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("options_dlg")); }));
    EXPECT_EQ(0u, TMapDoc::getSpecialTileFrequency());
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_TRUE(doc()->canUndo());
    // Cancel changes nothing.
    showOptionsDialog();
    gtk_range_set_value(scale, 6);
    xtestClick(testWidget("options_cancel"));
    ASSERT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("options_dlg")); }));
    EXPECT_EQ(0u, TMapDoc::getSpecialTileFrequency());
}

// ---------------------------------------------------------------- endings

// Children that end the process (death tests: a fresh run of this program
// up to the statement). The status tells what happened.
[[noreturn]] void endAndReport(const std::function<void(TScheduledAnswers &)> &schedule,
                               const std::function<void()> &end)
{
    TScheduledAnswers answers;
    schedule(answers);
    end();
    std::_Exit(7);  // the editor kept running
}

TEST_F(FileCommandsTest, EndingWithoutChangesOrAfterNoOrAfterASave)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The children are fresh runs of this test with folders of their own:
    // the parent's folder reaches them through the environment.
    if (!std::getenv("CV_FILECMDS_EXIT_DIR"))
        setenv("CV_FILECMDS_EXIT_DIR", dir.c_str(), 1);
    const std::string saved = std::string(std::getenv("CV_FILECMDS_EXIT_DIR")) + "/at-exit.cvm";
    // No changes: ends at once, nothing asked.
    EXPECT_EXIT(endAndReport([](TScheduledAnswers &) {}, [] { on_menuitem_file_exit_activate(nullptr, nullptr); }),
                testing::ExitedWithCode(0), "");
    // Changes, No: ends without saving.
    EXPECT_EXIT(endAndReport([](TScheduledAnswers &a) { a.click("yesno_dlg", "yesno_no_button"); },
                             [] {
                                 rename("Dropped");
                                 on_abort_button_clicked(nullptr, nullptr);
                             }),
                testing::ExitedWithCode(0), "");
    // Changes, Yes, a name: saved, then ends.
    EXPECT_EXIT(endAndReport(
                    [saved](TScheduledAnswers &a) {
                        a.click("yesno_dlg", "yesno_yes_button");
                        typeFileName(a, "save_map_dlg", "save_map_ok", saved);
                    },
                    [] {
                        rename("Kept at exit");
                        on_MainWindow_delete_event(testWidget("MainWindow"), nullptr, nullptr);
                    }),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ("Kept at exit", nameInFile(saved));
    unsetenv("CV_FILECMDS_EXIT_DIR");
}

} // namespace
