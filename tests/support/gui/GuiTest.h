#ifndef CV_TESTS_SUPPORT_GUI_GUITEST_H
#define CV_TESTS_SUPPORT_GUI_GUITEST_H

// Test support of the front end. Every editor_ and dialogs_ test program
// runs whole on a virtual X server of its own, once at depth 16 and once at
// depth 24 (cmake: cv_add_gui_test). This header gives those programs:
//
// - the display and the editor: requireDisplay(), startEditorForTests()
//   (start-up in this process on the generated test game folder, up to the
//   shown "MainWindow"; once per program);
// - waiting: pumpUntil() runs the main loop until a condition holds,
//   waitFor() the same with a failure naming the state that did not come;
//   waitForSentInput() until the input sent so far has been handled,
//   waitForDisplayQuiet() until what the X server sent back to our requests
//   (the exposes of a window just shown) has been handled;
// - real input through XTEST: xtestClick(), xtestKey(), xtestMoveTo();
// - the bells rung: TBellCounter;
// - scheduled answers to modal boxes: TScheduledAnswers clicks a named
//   button once its window is on the screen (the box's modal loop then
//   returns), or runs any action from a timeout once a state holds;
// - pixels read back from a window as 0xRRGGBB;
// - child programs: runProgram() starts the editor (or anything) with its
//   own arguments, environment and working folder and returns its status
//   and output; topLevelWindows() and sendDeleteWindow() look at and close
//   another program's windows on the same display.

#include "support/ChildProgram.h"

#include <glade/glade.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------- display

// Initialises GTK on $DISPLAY once; a test failure (fatal) when there is none.
void requireDisplay();
// The depth of the display's system visual.
int displayDepth();
// How long a test waits for a state it needs before it gives up: long
// enough for a machine loaded many times over. A wait for a state ends as
// soon as the state holds, so the limit costs nothing while the program is
// right.
const unsigned kStateTimeoutMs = 60000;
// Runs the main loop until done() holds or the time is up; true when it held.
// A fixed time (a timer's period let go by) is given as timeoutMs with a
// done() that never holds, and only once the input that could start the
// timer is known handled (waitForSentInput).
bool pumpUntil(const std::function<bool()> &done, unsigned timeoutMs = kStateTimeoutMs);
// Runs the main loop until done() holds; when it has not held within the
// time, a test failure that names what (a state: "the class window gone").
// Returns whether it held. Not for a state that comes only once a modal
// loop further out has returned (a scheduled answer runs inside the
// innermost loop): TScheduledAnswers::when waits for those.
bool waitFor(const char *what, const std::function<bool()> &done, unsigned timeoutMs = kStateTimeoutMs);
// Handles what is pending now.
void pumpPending();
// Returns once the X server has handled every request this process sent so
// far and what it sent back has been handled here, round after round until
// nothing more comes: after a window is shown, its first configure and
// expose events and the redraws they left. A test failure naming what did
// not come when the display is not quiet within kStateTimeoutMs; false then.
bool waitForDisplayQuiet();

// The editor's source folder (interface description, splash picture) and
// the editor program.
std::string editorSourceFolder();
std::string editorProgram();
// The generated test game folder (holds "corvanth" and "data/").
std::string testGameFolder();

// Start-up in this process, once: working folder = the editor's source
// folder, the test game folder first on PATH, "--no-splash". A failed
// start-up is a fatal test failure. Afterwards xml_obj and the front-end
// state are live and "MainWindow" is shown.
void startEditorForTests();

// A widget of the loaded interface description (a test failure when missing).
GtkWidget *testWidget(const char *name);
// The whole text of a text view of the interface description.
std::string textViewText(const char *textView);
// Whether the exported handler of that name (found by name, as the interface
// handlers are) takes the "insert-text" of the text view's buffer.
bool textViewInsertGuardedBy(const char *textView, const char *handler);
// Whether the widget is mapped and viewable on the screen.
bool isOnScreen(GtkWidget *w);
// Moves a shown top-level window of ours to a position of the screen and
// waits until the X server has it there; false when it did not arrive in
// time.
bool moveWindowTo(GtkWindow *window, int x, int y, unsigned timeoutMs = kStateTimeoutMs);
// The X window of a top-level window of ours (0 before it is realized), and
// the window its WM_TRANSIENT_FOR names, read back from the X server (0 for
// none): what a window manager goes by to keep it above its owner.
unsigned long xWindowOf(GtkWidget *window);
unsigned long transientForOnServer(GtkWidget *window);

// ---------------------------------------------------------------- input

// The pointer to a position of the screen.
void xtestMoveTo(int rootX, int rootY);
// Moves the pointer onto the widget (its centre when x is -1, else widget-
// relative x, y), lets the widget see it arrive, then presses and releases
// the button. Returns without waiting for the click's handlers.
void xtestClick(GtkWidget *w, int x = -1, int y = -1, unsigned button = 1);
// Moves the pointer to a widget-relative point (which may lie outside the
// widget), lets the widget see it, then presses or releases the button, so
// that the server's button state changes as with a real mouse.
void xtestMoveOnWidget(GtkWidget *w, int x, int y);
void xtestButton(unsigned button, bool press);
// A key held down or let go (X keysym, e.g. GDK_Control_L).
void xtestKeyState(unsigned keysym, bool press);
// Returns once every input event sent before through XTEST (from any of
// the functions above) has reached the X server and what it caused has been
// handled here: its events, and the idle work they left. How a test knows
// that a press it made was handled when the press shows nothing (a click
// on an insensitive button, a press a gesture ignores), and the way to
// wait before checking that something did not happen. A test failure
// naming what did not come when the server has not taken it within
// kStateTimeoutMs; false then.
bool waitForSentInput();
// The same without running the main loop: the events wait in this
// process's queue, as they do while the program is busy.
bool waitForSentInputTaken();
// A key press and release (X keysym, e.g. GDK_Return), with the pointer on
// the widget first so its window has the keyboard. modifierKeysym: 0, or a
// key held down meanwhile (GDK_Control_L, GDK_Shift_L).
void xtestKey(GtkWidget *w, unsigned keysym, unsigned modifierKeysym = 0);

// ---------------------------------------------------------------- bells

// Counts the bells rung on the display (the X keyboard extension's bell
// notices, on a connection of its own) from its construction on: how a
// test hears the editor beep.
class TBellCounter {
public:
    TBellCounter();
    ~TBellCounter();
    TBellCounter(const TBellCounter &) = delete;
    TBellCounter &operator=(const TBellCounter &) = delete;

    // The bells so far, after every request this process sent has been
    // handled by the server.
    unsigned count();

private:
    struct _XDisplay *_m_display;
    int _m_eventBase;
    unsigned _m_count;
};

// ---------------------------------------------------------------- answers

// Answers scheduled from timeouts, for the modal boxes and dialogs (whose
// loops run the main loop until answered). Each answer waits until its
// window is on the screen (and its state holds, see when()), then acts
// once, in the order scheduled. The destructor removes whatever has not run.
//
// A window on the screen says nothing of what an earlier answer's click
// did: the click's events are handled in later turns of the main loop,
// and a box that ends its modal loop leaves the caller's work (a label
// set, a list filled) until that loop has returned. An answer after a
// click on a window that stays up (or on the window below a box) waits
// with when() for the state it goes on from, never for the window alone.
//
// An answer that has waited kStateTimeoutMs is a test failure that names
// it (its place in the order, its window or state); it then acts anyway,
// so that the modal loops end and the test reports instead of hanging.
class TScheduledAnswers {
public:
    TScheduledAnswers();
    ~TScheduledAnswers();
    TScheduledAnswers(const TScheduledAnswers &) = delete;
    TScheduledAnswers &operator=(const TScheduledAnswers &) = delete;

    // Clicks the button of that name (XTEST) once the window of that name
    // is on the screen; before clicking, check(window) runs (for example to
    // read the box's text).
    void click(const char *window, const char *button,
               std::function<void(GtkWidget *window)> check = nullptr);
    // Closes the window as the window manager would (delete event).
    void close(const char *window, std::function<void(GtkWidget *window)> check = nullptr);
    // Runs an action once the window is on the screen (window may be null:
    // at once).
    void run(const char *window, std::function<void()> action);
    // Runs an action once ready() holds: the way to wait for the effect of
    // the previous answer's click before the next step. what names the
    // state in the failure when it does not come ("the hero's class shown").
    void when(const char *what, std::function<bool()> ready, std::function<void()> action);
    void when(std::function<bool()> ready, std::function<void()> action);

    // Answers that have not run yet.
    size_t pending() const;

private:
    struct TAnswer;
    static gboolean _tick(gpointer self);
    std::vector<TAnswer> *_m_answers;
    guint _m_source;
    unsigned _m_done;       // answers that have run
    gint64 _m_waitingSince; // when the first in line began to wait (0: not yet)
};

// ---------------------------------------------------------------- pixels

// The widget's window pixels (x, y, w, h in widget pixels) as 0xRRGGBB,
// row by row, at whatever depth the display has.
std::vector<uint32_t> readBackRgb(GtkWidget *w, int x, int y, int width, int height);
// The same of any drawable (a window, an off-screen pixmap of the display's
// depth).
std::vector<uint32_t> readBackRgb(GdkDrawable *d, int x, int y, int width, int height);
// A 565 pixel widened as the editor draws on a 24-bit display.
inline uint32_t widen565(uint16_t p)
{
    return (static_cast<uint32_t>(p & 0xF800) << 8) | (static_cast<uint32_t>(p & 0x07E0) << 5) |
           (static_cast<uint32_t>(p & 0x001F) << 3);
}

// ---------------------------------------------------------------- programs

// runChildProgram (support/ChildProgram.h) once our own windows' last
// changes have reached the server, so that the child's windows are looked
// at after them.
TProgramRun runProgram(const TProgramSpec &spec);

// Mapped top-level windows on the display, by title: those of the process
// pid (GTK marks its windows with their process), or of every client when
// pid is 0.
std::vector<std::string> topLevelWindows(int pid);
// Waits until a mapped top-level window of that title and process exists;
// its X id or 0.
unsigned long waitForTopLevel(int pid, const char *title, unsigned timeoutMs = kStateTimeoutMs);
// Sends the window manager's close request (WM_DELETE_WINDOW).
void sendDeleteWindow(unsigned long window);

#endif
