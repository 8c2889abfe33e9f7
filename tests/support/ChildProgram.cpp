#include "support/ChildProgram.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Everything written to the descriptor, from its start; it is closed.
std::string readAllAndClose(int fd)
{
    std::string text;
    if (fd < 0)
        return text;
    char buf[4096];
    ssize_t k;
    off_t at = 0;
    while ((k = pread(fd, buf, sizeof(buf), at)) > 0) {
        text.append(buf, static_cast<size_t>(k));
        at += k;
    }
    close(fd);
    return text;
}

} // namespace

TProgramRun runChildProgram(const TProgramSpec &spec)
{
    TProgramRun run;
    // Files in memory only: nothing to remove, whatever becomes of the test.
    const int outFd = memfd_create("cv-child-out", MFD_CLOEXEC);
    const int errFd = memfd_create("cv-child-err", MFD_CLOEXEC);
    const pid_t pid = fork();
    if (pid < 0) {
        readAllAndClose(outFd);
        readAllAndClose(errFd);
        return run;
    }
    if (pid == 0) {
        if (outFd >= 0)
            dup2(outFd, 1);
        if (errFd >= 0)
            dup2(errFd, 2);
        for (const std::string &e : spec.env) {
            const size_t eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (!spec.workDir.empty() && chdir(spec.workDir.c_str()) != 0)
            _exit(126);
        if (spec.umask >= 0)
            umask(static_cast<mode_t>(spec.umask));
        if (spec.maxFileSize >= 0) {
            signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {static_cast<rlim_t>(spec.maxFileSize), static_cast<rlim_t>(spec.maxFileSize)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
        }
        std::vector<char *> argv;
        for (const std::string &a : spec.args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (spec.meanwhile)
        spec.meanwhile(static_cast<int>(pid));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(spec.timeoutMs);
    int wstatus = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &wstatus, WNOHANG);
        if (r == pid)
            break;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.exited = !run.timedOut && WIFEXITED(wstatus);
    run.status = run.exited ? WEXITSTATUS(wstatus) : -1;
    run.out = readAllAndClose(outFd);
    run.err = readAllAndClose(errFd);
    return run;
}
