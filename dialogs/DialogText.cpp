#include "DialogText.h"

#include "Assert.h"

#include <cstring>

const char *const kOneLineForbiddenChars = "\t\r\n";
const char *const kMessageForbiddenChars = "\t";

bool isBlankText(const std::string &text)
{
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    return true;
}

std::string filterText(const std::string &text, const char *forbidden)
{
    std::string out(text);
    for (char &c : out)
        if (c != '\0' && std::strchr(forbidden, c) != nullptr)
            c = ' ';
    return out;
}

std::string cutText(const std::string &text, std::string::size_type maxLen)
{
    return text.size() > maxLen ? text.substr(0, maxLen) : text;
}

std::string oneLineText(const std::string &text, std::string::size_type maxLen)
{
    return cutText(filterText(text, kOneLineForbiddenChars), maxLen);
}

std::string messageText(const std::string &text, std::string::size_type maxLen)
{
    return cutText(filterText(text, kMessageForbiddenChars), maxLen);
}

bool mayInsertText(std::string::size_type currentLen, int maxLen)
{
    CV_ASSERT(maxLen >= 0);
    return currentLen < static_cast<std::string::size_type>(maxLen);
}

bool TDisableOKCounter::onDisableOK()
{
    ++_m_count;
    return _m_count == 1;
}

bool TDisableOKCounter::onEnableOK()
{
    CV_ASSERT(_m_count > 0);
    --_m_count;
    return _m_count == 0;
}
