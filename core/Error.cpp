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

std::string errorReason(const std::exception &e)
{
    std::string text(e.what());
    const std::string::size_type trailer = text.find("\n\nFile: \"");
    if (trailer != std::string::npos)
        text.resize(trailer);
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

const char *const TAllocationFailure::_s_kMessage = "Allocation failure.";

TAllocationFailure::TAllocationFailure(const char *file, unsigned int line)
    : TRuntimeError(file, line, _s_kMessage)
{
}
