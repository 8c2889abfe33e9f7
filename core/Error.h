#ifndef CV_CORE_ERROR_H
#define CV_CORE_ERROR_H

#include <stdexcept>
#include <string>

// First base of every TRuntimeError; carries nothing.
class TDebugBreak {
public:
    TDebugBreak() {}
};

// An error with a message, optionally naming the source file and line of
// its thrower ("message\n\nFile: \"file\"\nLine: n").
class TRuntimeError : public TDebugBreak, public std::runtime_error {
public:
    explicit TRuntimeError(const char *message);
    explicit TRuntimeError(const std::string &message);
    TRuntimeError(const char *file, unsigned int line, const char *message);
    TRuntimeError(const char *file, unsigned int line, const std::string &message);
};

// An error's message for use inside another message: without the source
// file and line that a TRuntimeError may carry, and without its closing
// full stops.
std::string errorReason(const std::exception &e);

// Thrown wherever a tested allocation returns null.
class TAllocationFailure : public TRuntimeError {
public:
    static const char *const _s_kMessage;
    TAllocationFailure(const char *file, unsigned int line);
};

#endif
