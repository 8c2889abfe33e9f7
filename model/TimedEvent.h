#ifndef CV_MODEL_TIMEDEVENT_H
#define CV_MODEL_TIMEDEVENT_H

// A timed event: something that happens on a given day and then, optionally,
// again at a fixed interval. The map keeps a list of them and every town its
// own list of town events, which extend this class.

#include "GameObject.h"

#include <bitset>
#include <exception>
#include <iosfwd>
#include <string>

// Days of a game year (12 months of 4 weeks of 7 days).
const unsigned int kNumDaysPerYear = 336;

class TTimedEvent {
public:
    class TImportTextFailure : public std::exception {
    public:
        const char *what() const noexcept override { return "TTimedEvent::TImportTextFailure"; }
    };

    // The longest name the timed-event window takes; a longer stored name is
    // cut as it is read (record, text import), its leading white space first
    // (TNameCut), so the cut never makes it blank.
    static const unsigned int s_kMaxNameLen = 30;
    static const unsigned int s_kMaxMessageLen = 300;

    TTimedEvent();

    void setName(const std::string &name);
    const std::string &getName() const { return _m_name; }
    void setMessage(const std::string &message);
    const std::string &getMessage() const { return _m_message; }
    void setResourceQuantities(const TResourceQuantities &q) { _m_resources = q; }
    const TResourceQuantities &getResourceQuantities() const { return _m_resources; }
    void setBApplyToPlayer(TPlayer player, bool value);
    bool getBApplyToPlayer(TPlayer player) const;
    void setBApplyToComputer(bool value) { _m_bApplyToComputer = value; }
    bool getBApplyToComputer() const { return _m_bApplyToComputer; }
    void setFirstOccurence(unsigned int day);
    unsigned int getFirstOccurence() const { return _m_firstOccurence; }
    void setSubsequentInterval(unsigned int days);
    unsigned int getSubsequentInterval() const { return _m_subsequentInterval; }

    // The four-line text block (name label, name, message label, message).
    // An event without a name (a map file may bring one) is written with an
    // empty name line, and an empty name line reads back as no name.
    void exportText(std::ostream *pOStream) const;
    void importText(std::istream *pIStream);

    // Whether a name is acceptable: at most s_kMaxNameLen characters, empty
    // or holding a character that is not white space, and never a newline or
    // a tab.
    static bool isValidName(const std::string &name);

    // Reads the record; kind names the record in a TDamagedRecord.
    void read(TRawIStream *pIStream, const char *kind = "timed event");
    void write(TRawOStream *pOStream) const;

    friend bool operator==(const TTimedEvent &a, const TTimedEvent &b);

private:
    std::string _m_name;
    std::string _m_message;
    TResourceQuantities _m_resources;
    std::bitset<8> _m_abApplyToPlayer;
    bool _m_bApplyToComputer;
    unsigned int _m_firstOccurence;
    unsigned int _m_subsequentInterval;
};

inline bool operator!=(const TTimedEvent &a, const TTimedEvent &b) { return !(a == b); }
TRawOStream &operator<<(TRawOStream &os, const TTimedEvent &event);
TRawIStream &operator>>(TRawIStream &is, TTimedEvent &event);

#endif
