#include "SafeFile.h"

#include "Assert.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::size_t kBufSize = 64 * 1024;

TSafeWriteFaultHook s_pfnFaultHook = nullptr;

std::string describe(const std::string &path, TSafeWriteStep step, int err, const std::string &detail)
{
    std::string text = "\"" + path + "\": " + safeWriteStepName(step);
    if (!detail.empty())
        text += " (" + detail + ")";
    else if (err != 0)
        text += std::string(" (") + std::strerror(err) + ")";
    return text;
}

// The file a write of path really replaces: the target of a link.
std::string resolveTarget(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char *resolved = realpath(path.c_str(), nullptr);
        if (resolved != nullptr) {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

std::string folderOf(const std::string &path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string &path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new temporary file next to target; returns its descriptor and
// name, or -1 with errno set.
int createTemporary(const std::string &target, mode_t mode, std::string *pName)
{
    static unsigned s_counter = 0;
    std::string stem = folderOf(target) + "/." + baseNameOf(target) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), "%ld-%u.tmp", static_cast<long>(getpid()), s_counter++);
        *pName = stem + suffix;
        int fd = ::open(pName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Fails the step (with errno set) when the test hook asks for it.
bool injected(TSafeWriteStep step, int err = EIO)
{
    if (s_pfnFaultHook != nullptr && s_pfnFaultHook(step)) {
        errno = err;
        return true;
    }
    return false;
}

} // namespace

const char *safeWriteStepName(TSafeWriteStep step)
{
    switch (step) {
    case TSafeWriteStep::kCreate: return "cannot create the file";
    case TSafeWriteStep::kWrite: return "cannot write the file";
    case TSafeWriteStep::kFinish: return "cannot finish the compressed data";
    case TSafeWriteStep::kFlush: return "cannot flush the file";
    case TSafeWriteStep::kSync: return "cannot sync the file to the disk";
    case TSafeWriteStep::kClose: return "cannot close the file";
    case TSafeWriteStep::kRename: return "cannot replace the file";
    case TSafeWriteStep::kNumSteps: break;
    }
    return "cannot save the file";
}

TFileWriteFailure::TFileWriteFailure(const std::string &path, TSafeWriteStep step, int err,
                                     const std::string &detail)
    : std::runtime_error(describe(path, step, err, detail)), _m_path(path), _m_step(step), _m_errno(err)
{
}

void setSafeWriteFaultHook(TSafeWriteFaultHook hook)
{
    s_pfnFaultHook = hook;
}

bool safeWriteFaultInjected(TSafeWriteStep step)
{
    return s_pfnFaultHook != nullptr && s_pfnFaultHook(step);
}

void writeFileSafely(const std::string &path, mode_t newFileMode,
                     const std::function<void(TFileOutBuf &)> &writeBody)
{
    const std::string target = resolveTarget(path);

    // A file that exists keeps its permissions; only regular files are
    // replaced.
    bool bKeepMode = false;
    mode_t keptMode = 0;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw TFileWriteFailure(path, TSafeWriteStep::kCreate, EISDIR);
        if (!S_ISREG(st.st_mode))
            throw TFileWriteFailure(path, TSafeWriteStep::kCreate, EINVAL, "not a regular file");
        bKeepMode = true;
        keptMode = st.st_mode & 07777;
    }

    std::string tempName;
    int fd = injected(TSafeWriteStep::kCreate) ? -1 : createTemporary(target, newFileMode, &tempName);
    if (fd < 0)
        throw TFileWriteFailure(path, TSafeWriteStep::kCreate, errno);

    // From here every failure removes the temporary file.
    TSafeWriteStep step = TSafeWriteStep::kWrite;
    int err = 0;
    bool bClosed = false;
    try {
        if (bKeepMode)
            (void)fchmod(fd, keptMode);
        {
            TFileOutBuf buf(fd);
            try {
                writeBody(buf);
            } catch (const TFileWriteFailure &) {
                throw;
            } catch (const std::exception &e) {
                // A failed write to the file comes first: what the body
                // threw then may be its consequence.
                if (buf.getError() != 0)
                    throw TFileWriteFailure(path, TSafeWriteStep::kWrite, buf.getError());
                TFileWriteFailure failure(path, TSafeWriteStep::kWrite, 0, e.what());
                failure._setBodyFailure(std::current_exception());
                throw failure;
            }
            step = TSafeWriteStep::kFlush;
            if (injected(step) || buf.pubsync() != 0 || buf.getError() != 0) {
                err = buf.getError() != 0 ? buf.getError() : errno;
                throw TFileWriteFailure(path, step, err);
            }
        }
        step = TSafeWriteStep::kSync;
        if (injected(step) || fsync(fd) != 0)
            throw TFileWriteFailure(path, step, errno);
        step = TSafeWriteStep::kClose;
        bClosed = true;
        bool bCloseFailed = ::close(fd) != 0;
        if (injected(step) || bCloseFailed)
            throw TFileWriteFailure(path, step, errno);
        step = TSafeWriteStep::kRename;
        if (injected(step) || std::rename(tempName.c_str(), target.c_str()) != 0)
            throw TFileWriteFailure(path, step, errno);
    } catch (...) {
        if (!bClosed)
            ::close(fd);
        ::unlink(tempName.c_str());
        throw;
    }
}

// ---------------------------------------------------------------------------

TFileOutBuf::TFileOutBuf(int fd) : _m_fd(fd), _m_pBuf(new char[kBufSize]), _m_error(0)
{
    setp(_m_pBuf, _m_pBuf + kBufSize);
}

TFileOutBuf::~TFileOutBuf()
{
    delete[] _m_pBuf;
}

bool TFileOutBuf::_writeAll(const char *p, std::size_t n)
{
    if (_m_error != 0)
        return false;
    if (injected(TSafeWriteStep::kWrite, ENOSPC)) {
        _m_error = ENOSPC;
        return false;
    }
    while (n > 0) {
        ssize_t k = ::write(_m_fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            _m_error = errno;
            return false;
        }
        if (k == 0) {
            _m_error = EIO;
            return false;
        }
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

bool TFileOutBuf::_flushPutArea()
{
    std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    setp(_m_pBuf, _m_pBuf + kBufSize);
    return n == 0 || _writeAll(_m_pBuf, n);
}

int TFileOutBuf::overflow(int c)
{
    if (!_flushPutArea())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TFileOutBuf::xsputn(const char *p, std::streamsize n)
{
    if (n <= 0)
        return 0;
    std::size_t room = static_cast<std::size_t>(epptr() - pptr());
    std::size_t count = static_cast<std::size_t>(n);
    if (count <= room) {
        std::memcpy(pptr(), p, count);
        pbump(static_cast<int>(count));
        return n;
    }
    if (!_flushPutArea())
        return 0;
    if (count < kBufSize) {
        std::memcpy(pptr(), p, count);
        pbump(static_cast<int>(count));
        return n;
    }
    return _writeAll(p, count) ? n : 0;
}

int TFileOutBuf::sync()
{
    return _flushPutArea() ? 0 : -1;
}

// ---------------------------------------------------------------------------

TFileInBuf::TFileInBuf() : _m_fd(-1), _m_pBuf(new char[kBufSize]), _m_error(0)
{
    setg(_m_pBuf, _m_pBuf, _m_pBuf);
}

TFileInBuf::~TFileInBuf()
{
    close();
    delete[] _m_pBuf;
}

bool TFileInBuf::open(const std::string &path)
{
    close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        _m_error = errno;
        return false;
    }
    struct stat st;
    bool bStat = fstat(fd, &st) == 0;
    if (!bStat || !S_ISREG(st.st_mode)) {
        _m_error = !bStat ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = _m_error;
        return false;
    }
    _m_fd = fd;
    _m_error = 0;
    setg(_m_pBuf, _m_pBuf, _m_pBuf);
    return true;
}

void TFileInBuf::close()
{
    if (_m_fd >= 0)
        ::close(_m_fd);
    _m_fd = -1;
    setg(_m_pBuf, _m_pBuf, _m_pBuf);
}

int TFileInBuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (_m_fd < 0)
        return traits_type::eof();
    for (;;) {
        ssize_t k = ::read(_m_fd, _m_pBuf, kBufSize);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0) {
            if (k < 0)
                _m_error = errno;
            return traits_type::eof();
        }
        setg(_m_pBuf, _m_pBuf, _m_pBuf + k);
        return traits_type::to_int_type(*gptr());
    }
}
