#ifndef CV_TESTS_SUPPORT_LIMITEDBUF_H
#define CV_TESTS_SUPPORT_LIMITEDBUF_H

// Test helper (header only, usable by every test program): a destination
// stream buffer that takes at most `room` bytes in all, keeps what it took
// in `data`, and optionally fails its sync, as a full disk or a device that
// goes away would.

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string>

class LimitedBuf : public std::streambuf {
public:
    explicit LimitedBuf(std::size_t room, bool syncFails = false) : _room(room), _syncFails(syncFails) {}
    std::string data;

protected:
    std::streamsize xsputn(const char *p, std::streamsize n) override
    {
        std::streamsize k = std::min<std::streamsize>(n, static_cast<std::streamsize>(_room));
        data.append(p, static_cast<std::size_t>(k));
        _room -= static_cast<std::size_t>(k);
        return k;
    }
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return 0;
        char ch = static_cast<char>(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override { return _syncFails ? -1 : 0; }

private:
    std::size_t _room;
    bool _syncFails;
};

#endif
