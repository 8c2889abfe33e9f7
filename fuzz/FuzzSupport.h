#ifndef CV_FUZZ_FUZZSUPPORT_H
#define CV_FUZZ_FUZZSUPPORT_H

// Shared pieces of the fuzz targets: the input bytes as a source stream
// buffer or as a file, and the check that stops the run on a broken promise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <streambuf>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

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

// The input as a file, for code that opens a path: an anonymous file in
// memory, reached through /proc/self/fd, so that a run leaves nothing in any
// folder, also when it stops on a finding. One per process.
class TInputFile {
public:
    TInputFile() : _m_fd(memfd_create("cv-fuzz-input", MFD_CLOEXEC))
    {
        check(_m_fd >= 0);
        _m_path = "/proc/self/fd/" + std::to_string(_m_fd);
    }
    ~TInputFile() { close(_m_fd); }
    TInputFile(const TInputFile &) = delete;
    TInputFile &operator=(const TInputFile &) = delete;

    // The file then holds exactly these bytes.
    void assign(const uint8_t *data, size_t size)
    {
        check(ftruncate(_m_fd, 0) == 0);
        size_t done = 0;
        while (done < size) {
            const ssize_t k = pwrite(_m_fd, data + done, size - done, static_cast<off_t>(done));
            check(k > 0);
            done += static_cast<size_t>(k);
        }
    }
    const std::string &path() const { return _m_path; }

private:
    int _m_fd;
    std::string _m_path;
};

#endif
