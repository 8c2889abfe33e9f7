#ifndef CV_TESTS_SUPPORT_CUTNAMES_H
#define CV_TESTS_SUPPORT_CUTNAMES_H

// Test helper (header only): rumour and timed-event names around their cut
// of 30 characters, as a map file or a text file may hold them, with the
// name every reader keeps. A name of at most 30 characters is kept whole; a
// longer one loses its leading white space and is then cut to 30, so a name
// with more than blanks never becomes blank; a longer name of white space
// only stays blank, and the map is refused as it was when such a name was
// read whole.

#include <string>
#include <vector>

struct TCutNameCase {
    const char *what;
    std::string stored;
    bool bRefused;
    std::string kept;
};

inline std::vector<TCutNameCase> cutNameCases()
{
    const std::string blanks30(30, ' ');
    return {
        {"30 blanks, then Ford", blanks30 + "Ford", false, "Ford"},
        {"29 blanks, then Ford", std::string(29, ' ') + "Ford", false, "Ford"},
        {"blanks and tabs, then Ford", std::string(20, ' ') + "\t \t" + std::string(10, ' ') + "Ford", false, "Ford"},
        {"2 blanks, then 30 letters", "  " + std::string(30, 'y'), false, std::string(30, 'y')},
        {"30 blanks, then 40 letters", blanks30 + std::string(40, 'z'), false, std::string(30, 'z')},
        {"exactly 30 letters", std::string(30, 'x'), false, std::string(30, 'x')},
        {"31 letters", std::string(31, 'x'), false, std::string(30, 'x')},
        {"a blank, then Ford (kept whole)", " Ford", false, " Ford"},
        {"29 blanks, then F (kept whole)", std::string(29, ' ') + "F", false, std::string(29, ' ') + "F"},
        {"31 blanks", blanks30 + " ", true, ""},
    };
}

#endif
