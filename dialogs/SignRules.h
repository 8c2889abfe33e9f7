#ifndef CV_DIALOGS_SIGNRULES_H
#define CV_DIALOGS_SIGNRULES_H

// The sign dialog's rules without its window: the message it shows, what
// reading the text gives (at most 150 bytes, no tab) and what OK writes.

#include <string>

class TSign;

class TSignRules {
public:
    explicit TSignRules(const TSign &sign);

    // Fill: not modified; the shown text is the sign's.
    void init();
    const std::string &getText() const { return _m_text; }

    // Reads the message as typed (game text); sticky modified flag.
    void read(const std::string &text);
    bool wasModified() const { return _m_bModified; }

    // OK writes the text, changed or not.
    void apply(TSign *pSign) const;

private:
    const TSign &_m_sign;
    std::string _m_text;
    bool _m_bModified;
};

#endif
