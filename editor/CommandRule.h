#ifndef CV_EDITOR_COMMANDRULE_H
#define CV_EDITOR_COMMANDRULE_H

// What a command does while a gesture of the map editing window is under
// way. The commands of the main window that act on the map, the tools or
// the level (menus and their keys, tool bar, mode bar, level button, tool
// pages and palette, closing the window) and the Apply and OK of every
// dialog that reads or writes the map ask this one rule through
// TMapView::beginCommand before they run. The display commands (zoom, grid,
// passability, animation, the bars, the current player, the options and
// about windows) never ask it: they run whatever a gesture holds.
//
// A new object or a copy floating under the pointer is not part of the map
// and never blocks a command: a command that will change, replace or end the
// map or change the level drops it first (it is discarded); a command that
// ends doing nothing keeps it, as every other command does: nothing to do
// now (no step to undo, nothing selected, no object in the clipboard file,
// no other level, nothing found, a sheet that holds nothing new), or a
// question about unsaved changes closed. New and Open change nothing before
// the map goes, and the object goes only with the map: asking about unsaved
// changes, saving on yes, showing the window and cancelling it keep it, and
// so does the window's OK that ends keeping the map (its question closed or
// its save not done, a file that cannot be opened or is refused). The text
// import window's OK likewise changes nothing before the file's texts are
// all read: the object goes just before the map takes them, and stays when
// the file cannot be opened or is refused. While the map is held (an
// object lifted off it for a move, a brush stroke, a fill drag, or a press
// that may still become a move), a command that would change the map, take
// an undo step, change the level or the tools, or write a file from the map
// is refused with a beep and changes nothing, whether or not it would have
// had anything to do; it works once the gesture ends.

enum class TGestureState {
    eNone,
    eFloatingNew,  // a new object or a copy floats; the view owns it
    eLifted,       // an object lifted off the map floats; the map holds it
    eStroke,       // the button is held for a brush stroke
    eFillDrag,     // the button is held for a fill rectangle
    ePendingPress  // the button is held on an object that may become a move
};

enum class TCommandKind {
    // Shows without reading what a gesture may hold: the map window's
    // scrolling keys (and the display commands, which need not ask).
    eLook,
    // Reads the map or the selection, or sets a tool: save, save as, text
    // export, copy, validation, find, the map specifications window, the
    // tool pages and buttons, the palette.
    eUse,
    // Changes, replaces or ends the map, takes an undo step or changes the
    // level or the mode: new, open, text import, exit, undo, redo, cut,
    // paste, delete, properties, find next and previous, the level switch,
    // a change of mode and the Apply of the map specifications and options.
    eChange
};

enum class TCommandAdmission { eRun, eDropFloaterThenRun, eRefuse };

// willChange answers whether a command of kind eChange will change anything
// now. It is asked only when a floating new object hangs on the answer, never
// while the map is held (what it would read may be what the gesture holds).
template <class F>
TCommandAdmission admitCommand(TGestureState state, TCommandKind kind, F willChange)
{
    switch (state) {
    case TGestureState::eNone:
        return TCommandAdmission::eRun;
    case TGestureState::eFloatingNew:
        return kind == TCommandKind::eChange && willChange() ? TCommandAdmission::eDropFloaterThenRun
                                                             : TCommandAdmission::eRun;
    case TGestureState::eLifted:
    case TGestureState::eStroke:
    case TGestureState::eFillDrag:
    case TGestureState::ePendingPress:
        break;
    }
    return kind == TCommandKind::eLook ? TCommandAdmission::eRun : TCommandAdmission::eRefuse;
}

#endif
