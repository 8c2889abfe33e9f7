#ifndef CV_TESTS_SUPPORT_FILESIZELIMIT_H
#define CV_TESTS_SUPPORT_FILESIZELIMIT_H

// Test helper (header only): while it lives, this process writes no byte of
// a file at or beyond the given position, as under a file-size limit given
// to a child process (ChildProgram.h, maxFileSize), but within the test
// itself, so that the object whose write failed can be looked at after. The
// write that reaches the limit writes the bytes below it and fails with
// EFBIG (SIGXFSZ is ignored meanwhile); a file can still be cut shorter.
// The limit covers every regular file the process writes while it lives,
// the test's own too: hold it around the one call under test.

#include <signal.h>
#include <sys/resource.h>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(long long bytes)
    {
        _m_saved = getrlimit(RLIMIT_FSIZE, &_m_before) == 0;
        _m_handler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = _m_before;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        _m_ok = _m_saved && (_m_before.rlim_max == RLIM_INFINITY || limit.rlim_cur <= _m_before.rlim_max) &&
                setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        if (_m_saved)
            setrlimit(RLIMIT_FSIZE, &_m_before);
        signal(SIGXFSZ, _m_handler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

    // Whether the limit is in force.
    bool ok() const { return _m_ok; }

private:
    struct rlimit _m_before {};
    void (*_m_handler)(int) = SIG_DFL;
    bool _m_saved = false;
    bool _m_ok = false;
};

#endif
