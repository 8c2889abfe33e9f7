// Start-up of the editor: in this process up to the shown main window, with
// the modal message box and question answered from scheduled timeouts; and
// the program itself as a child for its command line, the interface
// description, damaged game folders, the game-folder dialog and unsuitable
// displays.
#include "support/GameData.h"
#include "support/TempFolder.h"
#include "support/TempGameFolder.h"
#include "support/gui/GuiTest.h"

#include "GameGen.h"
#include "InterfaceCheck.h"
#include "MapEditorText.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char *const kMessageTitle = "Corvanth Map Editor: Message";

bool depth8()
{
    const char *d = std::getenv("CV_TEST_DEPTH");
    return d && std::string(d) == "8";
}

// ---------------------------------------------------------------- in process

class StartupTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (depth8())
            return;
        requireDisplay();
        startEditorForTests();
    }
    void SetUp() override
    {
        if (depth8())
            GTEST_SKIP() << "the depth 8 run only checks the refusal";
    }
};

TEST_F(StartupTest, ShowsTheMainWindowOnTheTestGameFolder)
{
    EXPECT_TRUE(pumpUntil([] { return isOnScreen(testWidget("MainWindow")); }));
    EXPECT_EQ(testGameFolder(), gamePath);
    EXPECT_EQ(displayDepth() == 16 || displayDepth() == 24, true);
    // Every other toplevel of the description starts hidden.
    for (const char *name : {"ok_msgbox", "yesno_dlg", "cvpath_dlg"})
        EXPECT_FALSE(gtk_widget_get_visible(testWidget(name))) << name;
    // The set-up's state: the notebook, the adjustments, the preselected
    // 2x2 brush and dirt terrain.
    EXPECT_EQ(GTK_NOTEBOOK(testWidget("toolnotebook")), toolNotebook);
    EXPECT_EQ(gtk_range_get_adjustment(GTK_RANGE(testWidget("mapvscroll"))), mapVAdjustment);
    EXPECT_EQ(gtk_range_get_adjustment(GTK_RANGE(testWidget("maphscroll"))), mapHAdjustment);
    EXPECT_EQ(GTK_TOGGLE_BUTTON(testWidget("2x2brushtoggle")), curBrushToggle);
    EXPECT_EQ(GTK_TOGGLE_BUTTON(testWidget("dirttoggle")), curTypeToggle);
    EXPECT_TRUE(isChecked("2x2brushtoggle"));
    EXPECT_TRUE(isChecked("dirttoggle"));
    EXPECT_FALSE(isChecked("1x1brushtoggle"));
    // The interface texts and the rules tables are loaded.
    EXPECT_NE(nullptr, kNowhereToPasteStr);
    EXPECT_EQ(0xffff, _m_red.red);
    EXPECT_EQ(0, _m_red.green);
    EXPECT_EQ(0xffff, _m_yellow.green);
    // Message boxes stay above the main window.
    EXPECT_EQ(GTK_WINDOW(testWidget("MainWindow")),
              gtk_window_get_transient_for(GTK_WINDOW(testWidget("ok_msgbox"))));
}

TEST_F(StartupTest, SelfCheckFindsEveryHandlerAndWidget)
{
    // The loaded description passed the check at start-up; the lists it
    // checked against are there to be found.
    EXPECT_TRUE(missingWidgets(xml_obj, requiredWidgetNames()).empty());
    for (const char *handler : {"on_ok_msgbox_button_clicked", "on_yesno_dlg_delete_event", "on_cvpath_ok_clicked",
                                "on_cvpath_cancel_clicked", "on_MainWindow_delete_event", "on_bad_color_dlg_delete_event"})
        EXPECT_NE(nullptr, findHandler(handler)) << handler;
    EXPECT_EQ(nullptr, findHandler("on_no_such_widget_clicked"));
}

TEST_F(StartupTest, MessageBoxShowsItsTextAndWaitsForTheButton)
{
    TScheduledAnswers answers;
    std::string shown;
    answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
        shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
    });
    // A game text: Latin-1 and the one-byte ellipsis reach GTK as UTF-8.
    doMessageBox("Caf\xe9 closed\x85");
    EXPECT_EQ(0u, answers.pending());
    EXPECT_EQ("Caf\xc3\xa9 closed\xe2\x80\xa6", shown);
    EXPECT_FALSE(gtk_widget_get_visible(testWidget("ok_msgbox")));
}

TEST_F(StartupTest, MessageBoxIgnoresAnAnswerLeftFromBefore)
{
    on_ok_msgbox_button_clicked(nullptr, nullptr);  // an answer with no box shown
    TScheduledAnswers answers;
    bool boxWasShown = false;
    answers.close("ok_msgbox", [&](GtkWidget *w) { boxWasShown = gtk_widget_get_visible(w); });
    doMessageBox("second");
    EXPECT_TRUE(boxWasShown);
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(StartupTest, QuestionAnswersYesNoAndClosing)
{
    struct Case {
        const char *what;
        const char *button;  // null: closed by the window manager
        bool answer;
    };
    const Case cases[] = {
        {"yes", "yesno_yes_button", true},
        {"no", "yesno_no_button", false},
        {"closed", nullptr, false},
    };
    for (const Case &c : cases) {
        TScheduledAnswers answers;
        std::string shown;
        auto read = [&](GtkWidget *) { shown = gtk_label_get_text(GTK_LABEL(testWidget("yesno_label"))); };
        if (c.button)
            answers.click("yesno_dlg", c.button, read);
        else
            answers.close("yesno_dlg", read);
        // An answer left from an earlier question changes nothing.
        on_yesno_yes_button_clicked(nullptr, nullptr);
        EXPECT_EQ(c.answer, askYesNoQuestion("Replace the map?")) << c.what;
        EXPECT_EQ("Replace the map?", shown) << c.what;
        EXPECT_FALSE(gtk_widget_get_visible(testWidget("yesno_dlg"))) << c.what;
    }
}

TEST_F(StartupTest, ReturnDismissesTheMessageBox)
{
    TScheduledAnswers answers;
    answers.run("ok_msgbox", [] { xtestKey(testWidget("ok_msgbox_button"), GDK_Return); });
    doMessageBox("press Return");
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(StartupTest, SaveConfirmationAsksNothingWithoutChanges)
{
    TScheduledAnswers answers;
    bool asked = false;
    answers.run("yesno_dlg", [&] { asked = true; on_yesno_no_button_clicked(nullptr, nullptr); });
    EXPECT_FALSE(doSaveConfirm());
    pumpPending();
    EXPECT_FALSE(asked);
}

TEST_F(StartupTest, HandlerExceptionsAreReportedAndSwallowed)
{
    TScheduledAnswers answers;
    std::string shown;
    answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
        shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
    });
    const int r = guardHandler("on_test_clicked", 7, []() -> int { throw std::runtime_error("broken"); });
    EXPECT_EQ(7, r);
    EXPECT_NE(std::string::npos, shown.find("on_test_clicked")) << shown;
    EXPECT_NE(std::string::npos, shown.find("broken")) << shown;
}

// ---------------------------------------------------------------- children

class EditorProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (depth8())
            GTEST_SKIP() << "the depth 8 run only checks the refusal";
    }
    // The editor in its source folder with the given game folder first on
    // PATH (none: a PATH without any "corvanth").
    static TProgramSpec editor(std::vector<std::string> args, const std::string &gameFolder)
    {
        TProgramSpec spec;
        spec.args = {editorProgram()};
        spec.args.insert(spec.args.end(), args.begin(), args.end());
        spec.workDir = editorSourceFolder();
        spec.env = {"PATH=" + (gameFolder.empty() ? std::string() : gameFolder + ":") + "/usr/bin:/bin",
                    "ASAN_OPTIONS=detect_leaks=0"};
        spec.timeoutMs = kStateTimeoutMs;
        return spec;
    }
};

TEST_F(EditorProgramTest, HelpInAnyCasePrintsTheUsage)
{
    for (const char *help : {"--help", "--HELP", "--Help"}) {
        TProgramRun run = runProgram(editor({"--no-splash", help, "map.cvm"}, testGameFolder()));
        EXPECT_TRUE(run.exited) << help;
        EXPECT_EQ(0, run.status) << help;
        EXPECT_NE(std::string::npos, run.err.find("USAGE: " + editorProgram() + " [--no-splash] [mapfile]"))
            << run.err;
    }
}

TEST_F(EditorProgramTest, MissingInterfaceDescriptionEndsWithStatusOne)
{
    TProgramSpec spec = editor({}, testGameFolder());
    spec.workDir = "/";
    TProgramRun run = runProgram(spec);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.err.find("Cannot read GLADE file [corvanth-level-editor.glade]!")) << run.err;
}

TEST_F(EditorProgramTest, NoDisplayEndsWithStatusOneSayingADisplayIsNeeded)
{
    for (const char *display : {"", ":9999"}) {
        TProgramSpec spec = editor({"--no-splash"}, testGameFolder());
        spec.env.push_back(std::string("DISPLAY=") + display);
        TProgramRun run = runProgram(spec);
        EXPECT_TRUE(run.exited) << display;
        EXPECT_EQ(1, run.status) << display;
        EXPECT_NE(std::string::npos, run.err.find("Cannot open the display" + std::string(*display ? " " : "") +
                                                  display + ".\nThe editor needs an X display: set DISPLAY, or "
                                                            "run it on a virtual one with xvfb-run."))
            << run.err;
    }
}

TEST_F(EditorProgramTest, BrokenInterfaceDescriptionEndsWithStatusOneNamingWhatIsMissing)
{
    const TTempFolder temp("cv-glade");
    const fs::path &dir = temp.path();
    std::ifstream in(editorSourceFolder() + "/corvanth-level-editor.glade");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char *what;
        std::string text;
        const char *expected;
    };
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Case cases[] = {
        {"not XML", "<glade-interface><widget", "something bad happened while creating the interface"},
        {"unknown handler", replaced("on_ok_msgbox_button_clicked", "on_ok_msgbox_button_pressed"),
         "on_ok_msgbox_button_pressed"},
        {"no main window", replaced("id=\"MainWindow\"", "id=\"OtherWindow\""), "MainWindow"},
        {"no entry", replaced("id=\"cvpath_entry\"", "id=\"cvpath_text\""), "cvpath_entry"},
    };
    for (const Case &c : cases) {
        std::ofstream(dir / "corvanth-level-editor.glade") << c.text;
        TProgramSpec spec = editor({"--no-splash"}, testGameFolder());
        spec.workDir = dir.string();
        TProgramRun run = runProgram(spec);
        EXPECT_TRUE(run.exited) << c.what;
        EXPECT_EQ(1, run.status) << c.what;
        EXPECT_NE(std::string::npos, run.err.find(c.expected)) << c.what << ": " << run.err;
    }
}

// The message names the member (and the table line, where there is one);
// the source file and line of the thrower follow only where the message
// names no line, and at most once.
TEST_F(EditorProgramTest, DamagedGameFolderStopsWithOneMessageNamingTheMember)
{
    struct Case {
        const char *what;
        std::function<void(gamegen::GameFolder &)> change; // before the folder is written
        std::function<void(const fs::path &)> damage;      // after
        const char *expected;
        int sourceLines; // "File: " trailers
    };
    const auto asWritten = [](const fs::path &) {};
    const Case cases[] = {
        {"removed member", [](gamegen::GameFolder &f) { removeBitmapMember(f, "objects.txt"); }, asWritten,
         "objects.txt", 1},
        // Read by every save: a table only a save read would let a map be
        // opened and edited and then not saved.
        {"cut map template table", [](gamegen::GameFolder &f) { cutBitmapMember(f, "objtmplt.txt"); }, asWritten,
         "\"objtmplt.txt\" line 0", 0},
        {"cut archive", [](gamegen::GameFolder &) {},
         [](const fs::path &d) { fs::resize_file(d / "data/cvsprite.lod", 60); }, "cvsprite.lod", 0},
        {"unreadable mask member", [](gamegen::GameFolder &) {},
         [](const fs::path &d) { claimMemberSize(d / "data/cvsprite.lod", "avbogpl.msk", 15); },
         ": The mask member \"avbogpl.msk\" is damaged: the sprite archive cannot read it.\n", 0},
    };
    for (const Case &c : cases) {
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        c.change(folder);
        const TTempFolder temp("cv-damaged");
        const fs::path &dir = temp.path();
        std::string error;
        ASSERT_TRUE(gamegen::writeGameFolder(folder, dir.string(), &error)) << error;
        c.damage(dir);
        TProgramSpec spec = editor({"--no-splash"}, dir.string());
        std::string boxes;
        spec.meanwhile = [&](int pid) {
            if (unsigned long box = waitForTopLevel(pid, kMessageTitle)) {
                boxes += "box";
                sendDeleteWindow(box);
            }
        };
        TProgramRun run = runProgram(spec);
        EXPECT_TRUE(run.exited) << c.what;
        EXPECT_EQ(1, run.status) << c.what;
        EXPECT_EQ("box", boxes) << c.what;
        EXPECT_NE(std::string::npos, run.err.find(c.expected)) << c.what << ": " << run.err;
        int sourceLines = 0;
        for (std::string::size_type at = run.err.find("File: "); at != std::string::npos;
             at = run.err.find("File: ", at + 1))
            ++sourceLines;
        EXPECT_EQ(c.sourceLines, sourceLines) << c.what << ": " << run.err;
    }
}

TEST_F(EditorProgramTest, CancellingTheGameFolderDialogEndsWithStatusZero)
{
    TProgramSpec spec = editor({"--no-splash"}, "");
    bool asked = false;
    spec.meanwhile = [&](int pid) {
        if (unsigned long dlg = waitForTopLevel(pid, "Corvanth Map Editor: Game Folder")) {
            asked = true;
            sendDeleteWindow(dlg);
        }
    };
    TProgramRun run = runProgram(spec);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(0, run.status);
}

// Children that run the start-up in process (the death-test child: a fresh
// run of this program), with the game-folder dialog answered from scheduled
// timeouts. Each ends the process; its status says what happened.
[[noreturn]] void startWithoutGameOnPath(const std::function<void(TScheduledAnswers &)> &schedule,
                                         const std::function<bool()> &check)
{
    requireDisplay();
    if (chdir(editorSourceFolder().c_str()) != 0)
        std::_Exit(3);
    g_setenv("PATH", "/usr/bin:/bin", TRUE);
    TScheduledAnswers answers;
    schedule(answers);
    static char a0[] = "corvanth-editor", a1[] = "--no-splash";
    static char *args[] = {a0, a1, nullptr};
    int argc = 2;
    char **argv = args;
    int status;
    if (!startEditor(&argc, &argv, &status))
        std::_Exit(5);
    std::_Exit(check() ? 0 : 6);
}

// The Cancel button itself, clicked through XTEST.
void cancelTheGameFolder()
{
    startWithoutGameOnPath([](TScheduledAnswers &answers) { answers.click("cvpath_dlg", "cvpath_cancel"); },
                           [] { return false; });  // Cancel never returns
}

// A typed folder is tried: a wrong one brings the dialog back with the text
// kept, the right one (without its "/") lets start-up go on.
void typeTheGameFolder()
{
    static std::string game;
    game = testGameFolder();
    game.pop_back();
    static bool keptText = false;
    static bool hidden = false; // the dialog has left the screen since the wrong folder
    startWithoutGameOnPath(
        [](TScheduledAnswers &answers) {
            answers.run("cvpath_dlg", [] {
                g_signal_connect(testWidget("cvpath_dlg"), "unmap",
                                 G_CALLBACK(+[](GtkWidget *, gpointer) { hidden = true; }), nullptr);
                gtk_entry_set_text(GTK_ENTRY(testWidget("cvpath_entry")), "/no/such/folder");
                xtestClick(testWidget("cvpath_ok"));
            });
            // The same window, up all along until the click is handled.
            answers.when(
                "the dialog back after the wrong folder", [] { return hidden && isOnScreen(testWidget("cvpath_dlg")); },
                [] {
                    keptText =
                        std::string(gtk_entry_get_text(GTK_ENTRY(testWidget("cvpath_entry")))) == "/no/such/folder";
                    gtk_entry_set_text(GTK_ENTRY(testWidget("cvpath_entry")), game.c_str());
                    xtestClick(testWidget("cvpath_ok"));
                });
        },
        [] { return keptText && gamePath == game + "/" && isOnScreen(testWidget("MainWindow")); });
}

TEST_F(EditorProgramTest, GameFolderDialogCancelButton)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(cancelTheGameFolder(), testing::ExitedWithCode(0), "");
}

TEST_F(EditorProgramTest, GameFolderDialogTakesTheTypedFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(typeTheGameFolder(), testing::ExitedWithCode(0), "");
}

TEST_F(EditorProgramTest, SplashWindowIsShownAndGoes)
{
    TProgramSpec spec = editor({}, testGameFolder());
    bool mainShown = false;
    std::vector<std::string> atTheEnd;
    spec.meanwhile = [&](int pid) {
        unsigned long main = waitForTopLevel(pid, "Corvanth Map Editor");
        mainShown = main != 0;
        // The splash window goes right after the main window comes.
        const gint64 end = g_get_monotonic_time() + static_cast<gint64>(kStateTimeoutMs) * 1000;
        do {
            atTheEnd = topLevelWindows(pid);
            if (atTheEnd.size() == 1)
                break;
            g_usleep(20000);
        } while (g_get_monotonic_time() < end);
        if (main)
            sendDeleteWindow(main);  // a map without changes: ends at once
    };
    TProgramRun run = runProgram(spec);
    EXPECT_TRUE(mainShown);
    EXPECT_EQ(std::vector<std::string>{"Corvanth Map Editor"}, atTheEnd);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(0, run.status);
}

// ---------------------------------------------------------------- depth 8

TEST(Depth8Test, ShowsOnlyTheBadColorDialogAndEndsWhenItCloses)
{
    if (!depth8())
        GTEST_SKIP() << "runs on a display of depth 8";
    TProgramSpec spec;
    spec.args = {editorProgram(), "--no-splash"};
    spec.workDir = editorSourceFolder();
    spec.env = {"PATH=" + testGameFolder() + ":/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0"};
    spec.timeoutMs = kStateTimeoutMs;
    std::vector<std::string> shown;
    spec.meanwhile = [&](int pid) {
        unsigned long dlg = waitForTopLevel(pid, "Corvanth Map Editor: Display");
        shown = topLevelWindows(pid);
        if (dlg)
            sendDeleteWindow(dlg);
    };
    TProgramRun run = runProgram(spec);
    EXPECT_EQ(std::vector<std::string>{"Corvanth Map Editor: Display"}, shown);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(0, run.status);
}

} // namespace
