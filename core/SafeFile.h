#ifndef CV_CORE_SAFEFILE_H
#define CV_CORE_SAFEFILE_H

// Files written and read on the user's behalf: the map files and text
// exports of the editor, the object clipboard, and the map files of the map
// file tools, which save through the same writeFileSafely.
//
// writeFileSafely never damages the file that is already there. The new
// contents go to a temporary file in the same folder; it is flushed, synced
// to the disk and closed, each step checked, and only then renamed over the
// old file. When any step fails the temporary file is removed, the old file
// keeps every byte and TFileWriteFailure names the file and the reason.
//
// TFileInBuf reads a regular file through a plain descriptor.

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <streambuf>
#include <string>

#include <sys/types.h>

class TFileOutBuf;

// The steps of a safe write, in order.
enum class TSafeWriteStep { kCreate, kWrite, kFinish, kFlush, kSync, kClose, kRename, kNumSteps };

const char *safeWriteStepName(TSafeWriteStep step);

class TFileWriteFailure : public std::runtime_error {
public:
    // err is the errno value of the failed call (0: none); detail, when
    // given, says what failed in place of the system's error text.
    TFileWriteFailure(const std::string &path, TSafeWriteStep step, int err, const std::string &detail = "");
    const std::string &getPath() const { return _m_path; }
    TSafeWriteStep getStep() const { return _m_step; }
    int getErrno() const { return _m_errno; }
    // The exception the body of writeFileSafely threw when that is what
    // abandoned the write (null otherwise): a caller may tell a body that
    // refused its data from a file that could not be written.
    const std::exception_ptr &getBodyFailure() const { return _m_bodyFailure; }
    void _setBodyFailure(const std::exception_ptr &failure) { _m_bodyFailure = failure; }

private:
    std::string _m_path;
    TSafeWriteStep _m_step;
    int _m_errno;
    std::exception_ptr _m_bodyFailure;
};

// A test seam: when set, the hook is asked before each step (and before
// each write to the temporary file) and a true answer makes that step fail
// as the system would with EIO (ENOSPC for writes). Null: no injection.
typedef bool (*TSafeWriteFaultHook)(TSafeWriteStep step);
void setSafeWriteFaultHook(TSafeWriteFaultHook hook);
// True when the hook asks the step to fail (for steps a writer performs
// itself, such as finishing a compressed stream).
bool safeWriteFaultInjected(TSafeWriteStep step);

// Writes a file through writeBody, which receives the output buffer of the
// temporary file and throws to abandon the write (a TFileWriteFailure it
// throws passes on unchanged; any other exception derived from
// std::exception becomes a TFileWriteFailure of step kWrite carrying the
// buffer's error, or else the exception's own message and the exception
// itself as getBodyFailure()).
//
// A new file gets newFileMode as reduced by the umask; a file that exists
// keeps its permissions. A path that is a symbolic link writes the file it
// points to. Only regular files are replaced: a folder, a device node, a
// pipe or a socket (or a link to one) is refused before anything is
// written. The folder must let the user create files.
void writeFileSafely(const std::string &path, mode_t newFileMode,
                     const std::function<void(TFileOutBuf &)> &writeBody);

// Output buffer over a descriptor; remembers the first error.
class TFileOutBuf : public std::streambuf {
public:
    explicit TFileOutBuf(int fd);
    ~TFileOutBuf() override;
    // errno of the first failed write, 0 while none failed.
    int getError() const { return _m_error; }

    TFileOutBuf(const TFileOutBuf &) = delete;
    TFileOutBuf &operator=(const TFileOutBuf &) = delete;

protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char *p, std::streamsize n) override;
    int sync() override;

private:
    bool _writeAll(const char *p, std::size_t n);
    bool _flushPutArea();

    int _m_fd;
    char *_m_pBuf;
    int _m_error;
};

// Input buffer over a regular file, opened for reading. open() fails for a
// missing or unreadable file and for anything that is not a regular file
// (a folder, a device, a pipe); errno tells why (EISDIR, EINVAL for the
// others). A read error after opening ends the input as if the file ended.
class TFileInBuf : public std::streambuf {
public:
    TFileInBuf();
    ~TFileInBuf() override;
    bool open(const std::string &path);
    void close();
    int getError() const { return _m_error; }

    TFileInBuf(const TFileInBuf &) = delete;
    TFileInBuf &operator=(const TFileInBuf &) = delete;

protected:
    int underflow() override;

private:
    int _m_fd;
    char *_m_pBuf;
    int _m_error;
};

#endif
