#ifndef CV_RESOURCES_ASCIICASE_H
#define CV_RESOURCES_ASCIICASE_H

// The one case-insensitive name comparison of the program: archive member
// names, cache keys and every other name of game data are compared with it.
// Only the ASCII letters A-Z and a-z are folded (to lower case); every other
// byte, including bytes 128-255, compares by its unsigned value. The result
// never depends on the process's locale, so the sorted archive directories
// and the resource cache agree with each other on every machine.

#include <cstddef>

// Like strcmp: negative, 0 or positive. Neither pointer may be null.
int asciiCaseCompare(const char *a, const char *b);

// The same over at most n bytes (like strncmp).
int asciiCaseCompareN(const char *a, const char *b, std::size_t n);

// True when the two names are equal without regard to ASCII letter case.
inline bool asciiCaseEqual(const char *a, const char *b)
{
    return asciiCaseCompare(a, b) == 0;
}

// The lower-case form of one byte (only A-Z change).
inline unsigned char asciiToLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// A strict weak ordering for ordered containers keyed by name.
struct TAsciiCaseLess {
    bool operator()(const char *a, const char *b) const { return asciiCaseCompare(a, b) < 0; }
};

#endif
