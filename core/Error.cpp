#include "Error.h"

namespace {

std::string formatDebugMessage(const char *file, unsigned int line, const char *message)
{
    std::string result(message);
    result += "\n\nFile: \"";
    result += file;
    result += "\"\nLine: ";
    result += std::to_string(line);
    return result;
}

} // namespace

TRuntimeError::TRuntimeError(const char *message) : std::runtime_error(message) {}

TRuntimeError::TRuntimeError(const std::string &message) : std::runtime_error(message) {}

TRuntimeError::TRuntimeError(const char *file, unsigned int line, const char *message)
    : std::runtime_error(formatDebugMessage(file, line, message))
{
}

TRuntimeError::TRuntimeError(const char *file, unsigned int line, const std::string &message)
    : std::runtime_error(formatDebugMessage(file, line, message.c_str()))
{
}

const char *const TAllocationFailure::_s_kMessage = "Allocation failure.";

TAllocationFailure::TAllocationFailure(const char *file, unsigned int line)
    : TRuntimeError(file, line, _s_kMessage)
{
}
