#ifndef CV_BENCH_BENCHTEMPFOLDER_H
#define CV_BENCH_BENCHTEMPFOLDER_H

// The temporary folder of a benchmark program: every file and folder the
// program makes goes into it. It is made on first use (cv-bench-XXXXXX in
// the system's temporary folder) and removed with everything in it however
// the program ends: when it returns from main or calls exit, when an
// exception nobody catches ends it, and when a broken check stops it through
// benchAbort().

#include "support/TempFolder.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

namespace bench_detail {

inline std::unique_ptr<TTempFolder> &folder()
{
    static std::unique_ptr<TTempFolder> s_folder;
    return s_folder;
}

inline std::terminate_handler &previousTerminate()
{
    static std::terminate_handler s_previous = nullptr;
    return s_previous;
}

inline void removeFolder()
{
    folder().reset();
}

[[noreturn]] inline void terminateAfterRemoving()
{
    removeFolder();
    if (previousTerminate() != nullptr)
        previousTerminate()();
    std::abort();
}

} // namespace bench_detail

inline const std::filesystem::path &benchTempFolder()
{
    std::unique_ptr<TTempFolder> &folder = bench_detail::folder();
    if (!folder) {
        folder.reset(new TTempFolder("cv-bench"));
        bench_detail::previousTerminate() = std::set_terminate(&bench_detail::terminateAfterRemoving);
    }
    return folder->path();
}

// Stops the program on a broken check (as std::abort does), after removing
// the temporary folder.
[[noreturn]] inline void benchAbort()
{
    bench_detail::removeFolder();
    std::abort();
}

#endif
