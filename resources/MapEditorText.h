#ifndef CV_RESOURCES_MAPEDITORTEXT_H
#define CV_RESOURCES_MAPEDITORTEXT_H

// The interface texts: every caption, label, menu entry and message of the
// editor is a line of the game's "editor.txt". SText::initialize() copies
// them into tables once at start-up; code names a text by a fixed name that
// stands for one slot of a table (kNowhereToPasteStr, SFindDlgText::
// kFindNextButtonStr). Before initialize() every slot is null.
//
// Format texts (names ending in FmtStr) are checked when loaded: each must
// use exactly the printf conversions listed for it in MapEditorTextList.h
// ('d' int, 'u' unsigned, 's' string, in order), so a damaged member can
// never make a caller's snprintf read the wrong argument or write through
// %n. Fill them with SText::format below (or snprintf with exactly those
// argument types); never pass any other game text as a format. A text
// longer than SText::kMaxTextLength is cut to it as it is loaded; a format
// text so cut keeps its first conversions whole, and the arguments of the
// ones it lost are ignored.

#include "MapEditorTextList.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <type_traits>

class TTextResource;

// The general strings: global names for the slots 0..207.
#define CV_DECLARE_GENERAL_TEXT(name, conv) extern const char *const &name;
CV_GENERAL_TEXTS(CV_DECLARE_GENERAL_TEXT)
#undef CV_DECLARE_GENERAL_TEXT

#define CV_GENERAL_TEXT_INDEX(name, conv) _eGeneral_##name,
enum { CV_GENERAL_TEXTS(CV_GENERAL_TEXT_INDEX) kNumGeneralStrings };
#undef CV_GENERAL_TEXT_INDEX

// One struct per dialog, page or menu, with kNumStrings and a static name
// per slot.
#define CV_GROUP_TEXT_INDEX(Struct, name, conv) _e_##name,
#define CV_GROUP_TEXT_MEMBER(Struct, name, conv) static const char *const &name;
#define CV_DECLARE_TEXT_GROUP(Struct, LIST)                                                                          \
    struct Struct {                                                                                                  \
        enum { LIST(CV_GROUP_TEXT_INDEX) kNumStrings };                                                              \
        LIST(CV_GROUP_TEXT_MEMBER)                                                                                   \
    };
CV_TEXT_GROUPS(CV_DECLARE_TEXT_GROUP)
#undef CV_DECLARE_TEXT_GROUP
#undef CV_GROUP_TEXT_MEMBER
#undef CV_GROUP_TEXT_INDEX

struct SText {
    // The most characters an interface text keeps (its ellipses expanded):
    // far above every text of the game's member (the longest, a message of
    // the map checks, has under 100) and still a few lines of a message box.
    // A longer line is cut as it is copied, never inside an ellipsis, a
    // conversion or "%%": a cut format text takes its first arguments only.
    static const std::size_t kMaxTextLength = 2048;

    // Loads "editor.txt" through the resource manager; once per run (a
    // second call is a programming error). Throws TRuntimeError when the
    // member is missing, has too few lines for a table (naming the table),
    // or holds a text that breaks its conversions (naming the text); the
    // tables are then left as they were.
    static void initialize();

    // Replaces every table from an already loaded member (what initialize
    // does after fetching it). All tables are built and checked before any
    // slot changes, so a refused member leaves the previous texts in place.
    static void loadFrom(const TTextResource &member, const char *memberName = "editor.txt");

    // The conversion letters a text slot must use ("" for a plain text), or
    // null when the reference does not name a slot of these tables.
    static const char *conversionsOf(const char *const &text);

    // True when fmt holds exactly the given conversions in order, and no
    // other '%' than "%%". Flags "-+ #0", a width and a precision of at most
    // three digits each are allowed; no '*', '$', length modifiers or %n.
    static bool formatMatches(const char *fmt, const char *conversions);

    // snprintf of a format text with arguments whose types are checked
    // against the text's conversions (a mismatch is a programming error).
    template <class... A>
    static int format(char *buf, std::size_t size, const char *const &text, A... args)
    {
        _checkArgs(text, {_argCode<A>()...});
        return std::snprintf(buf, size, text, args...);
    }

private:
    template <class T>
    static constexpr char _argCode()
    {
        return std::is_same<T, int>::value ? 'd'
               : std::is_same<T, unsigned int>::value ? 'u'
               : (std::is_same<T, const char *>::value || std::is_same<T, char *>::value) ? 's'
               : '?';
    }
    static void _checkArgs(const char *const &text, std::initializer_list<char> codes);
};

#endif
