#include "Assert.h"

#include <cstdio>
#include <cstdlib>

void cvAssertFailed(const char *expr, const char *file, unsigned int line, const char *function)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s\nFile: \"%s\"\nLine: %u\nFunction: %s\n", expr, file, line, function);
    std::fflush(stderr);
    std::abort();
}
