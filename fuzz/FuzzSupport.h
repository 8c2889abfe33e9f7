#ifndef CV_FUZZ_FUZZSUPPORT_H
#define CV_FUZZ_FUZZSUPPORT_H

// Shared pieces of the fuzz targets: the input bytes as a source stream
// buffer, and the check that stops the run on a broken promise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <streambuf>

// Reads the fuzzer's input in place (it is never written through).
class MemBuf : public std::streambuf {
public:
    MemBuf(const uint8_t *data, size_t size)
    {
        char *p = const_cast<char *>(reinterpret_cast<const char *>(data));
        setg(p, p, p + size);
    }
    // How many bytes have been read so far.
    size_t consumed() const { return static_cast<size_t>(gptr() - eback()); }
};

// A failed check is a finding: abort, so that the fuzzer keeps the input.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

#endif
