#ifndef CV_TESTS_SUPPORT_CHILDPROGRAM_H
#define CV_TESTS_SUPPORT_CHILDPROGRAM_H

// Test helper (no display needed): runs a program as a child process with
// its own arguments, environment, working folder, umask and file size limit,
// and returns its status and output. Its output is kept in anonymous memory
// files, so a run leaves nothing in any folder. The front-end tests reach it
// through runProgram() (gui/GuiTest.h).

#include <functional>
#include <string>
#include <vector>

struct TProgramRun {
    bool exited = false;      // ended by itself (not by a signal or the time limit)
    int status = -1;          // its exit status when exited
    bool timedOut = false;
    std::string out, err;     // what it wrote
};

struct TProgramSpec {
    std::vector<std::string> args;         // args[0] is the program
    std::vector<std::string> env;          // NAME=value, added to (and overriding) ours
    std::string workDir;                   // "" = ours
    unsigned timeoutMs = 20000;
    int umask = -1;                        // the child's umask; -1 = ours
    // The largest file the child may write (RLIMIT_FSIZE), in bytes; a
    // write beyond it fails with EFBIG (SIGXFSZ is ignored). -1 = no limit.
    // It limits the child's standard output and error as well.
    long long maxFileSize = -1;
    // Runs while the program runs (after the start), e.g. to find and close
    // its windows; the program is then waited for.
    std::function<void(int pid)> meanwhile;
};

TProgramRun runChildProgram(const TProgramSpec &spec);

#endif
