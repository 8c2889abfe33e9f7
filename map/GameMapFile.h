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

private:
    std::string _m_reason;
    long long _m_offset;
    long long _m_objectIndex;
};

// The text export could not be written out (a full disk, a closed stream):
// reported, so that a short export is never taken for a whole one.
class TExportTextFailure : public TRuntimeError {
public:
    TExportTextFailure();
};

#endif
