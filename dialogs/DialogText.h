#ifndef CV_DIALOGS_DIALOGTEXT_H
#define CV_DIALOGS_DIALOGTEXT_H

// Small rules shared by every dialog and page, free of any window: digit
// counts of digit-only entries, blank tests, the filtering of characters the
// model refuses, the length guard of multi-line texts, the sticky modified
// flag and the counter that keeps a sheet's OK button insensitive.
//
// Every text here is the game's single-byte text (the dialogs convert from
// and to UTF-8 at the widgets), so lengths are counted in game bytes.

#include "Error.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

// The number of decimal digits of N, for N = 10^k - 1 (9, 99, ..., 99999999):
// the length of a digit-only entry whose largest value is N.
template <unsigned long N>
struct TDigits {
    static_assert(N % 10 == 9, "TDigits is only defined for 10^k - 1");
    static unsigned int getDigits() { return TDigits<N / 10>::getDigits() + 1; }
};

template <>
struct TDigits<9> {
    static unsigned int getDigits() { return 1; }
};

// True for an empty text and for a text of white space only (blanks, tabs,
// line breaks): such a name counts as no name in every dialog.
bool isBlankText(const std::string &text);

// Characters that one-line texts (names) may not hold, and those that
// messages may not hold.
extern const char *const kOneLineForbiddenChars; // "\t\r\n"
extern const char *const kMessageForbiddenChars; // "\t"

// The text with each character of forbidden replaced by a blank.
std::string filterText(const std::string &text, const char *forbidden);

// The first maxLen bytes of the text.
std::string cutText(const std::string &text, std::string::size_type maxLen);

// The text as a one-line name of at most maxLen bytes (filtered, then cut),
// and as a message of at most maxLen bytes.
std::string oneLineText(const std::string &text, std::string::size_type maxLen);
std::string messageText(const std::string &text, std::string::size_type maxLen);

// The length guard of a multi-line text: an insertion goes ahead, whatever
// its length, while the text holds fewer than maxLen bytes.
bool mayInsertText(std::string::size_type currentLen, int maxLen);

// The index of the entry of a table of choices whose days lie nearest to
// numDays (the first of two equally near ones): how a value none of the
// choices names is shown.
template <class E>
unsigned int nearestEntry(const E *entries, unsigned int count, unsigned int numDays, unsigned int E::*days)
{
    unsigned int best = 0;
    unsigned int bestDistance = ~0u;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int d = entries[i].*days;
        unsigned int distance = d > numDays ? d - numDays : numDays - d;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The sticky modified flag of pages: once set, only a new fill clears it.
inline void updateModified(bool *pModified, bool changed)
{
    *pModified = *pModified || changed;
}

// Counts the reasons that keep an OK button insensitive. Each change reports
// whether the button's sensitivity must change; enabling without a reason
// left is a programming error.
class TDisableOKCounter {
public:
    TDisableOKCounter() : _m_count(0) {}

    void reset() { _m_count = 0; }
    // True when the button must become insensitive (the first reason).
    bool onDisableOK();
    // True when the button must become sensitive again (the last reason went).
    bool onEnableOK();
    bool isOKEnabled() const { return _m_count == 0; }
    unsigned int getCount() const { return _m_count; }

private:
    unsigned int _m_count;
};

// A page or part of a dialog made with new; an allocation that yields no
// object throws TAllocationFailure naming this file and line.
template <class T, class... A>
std::unique_ptr<T> newDialogPart(A &&...args)
{
    T *p = new (std::nothrow) T(std::forward<A>(args)...);
    if (p == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    return std::unique_ptr<T>(p);
}

#endif
