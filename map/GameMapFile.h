#ifndef CV_MAP_GAMEMAPFILE_H
#define CV_MAP_GAMEMAPFILE_H

// The failures of the map's stored forms. TMapLoadFailure: reading a map
// file body (the reading TGameMap constructor).
// Whatever the body holds that the map cannot take (a short body, a damaged
// object or template record, a value out of range, objects beyond a limit,
// players, teams or conditions that do not fit the objects) ends the load
// with this one error. Its message names what is wrong and where: the byte
// offset in the body and, inside the object list, the entry's index. No map
// is made; the map the user has open is never touched.
//
// Failures to allocate memory stay TAllocationFailure.

#include "Error.h"

#include <string>

class TMapLoadFailure : public TRuntimeError {
public:
    // objectIndex: the object entry being read, or -1 outside the objects.
    TMapLoadFailure(const std::string &reason, long long offset, long long objectIndex);

    // What is wrong, without the position.
    const std::string &getReason() const { return _m_reason; }
    // Bytes of the body read when the fault was found.
    long long getOffset() const { return _m_offset; }
    long long getObjectIndex() const { return _m_objectIndex; }

protected:
    // A failure with a message of its own.
    TMapLoadFailure(const std::string &message, const std::string &reason, long long offset, long long objectIndex);

private:
    std::string _m_reason;
    long long _m_offset;
    long long _m_objectIndex;
};

// The body is sound, but the game folder cannot hold every object it
// stores: the image of an object has no mask member of its own in the
// sprite archive, and with "default.msk" standing in (or with no footprint
// at all, when that is missing too) the object would count as lying wholly
// outside the map and be dropped. The open refuses the map rather than lose
// objects without a word; the message names the missing members and where
// the first object of each stands, and ends with what the designer can do
// (the advice). The object index is the first such object's entry.
class TMapGameDataFailure : public TMapLoadFailure {
public:
    TMapGameDataFailure(const std::string &reason, const std::string &advice, long long offset,
                        long long objectIndex);
};

// The text export could not be written out (a full disk, a closed stream):
// reported, so that a short export is never taken for a whole one.
class TExportTextFailure : public TRuntimeError {
public:
    TExportTextFailure();
};

#endif
