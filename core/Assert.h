#ifndef CV_CORE_ASSERT_H
#define CV_CORE_ASSERT_H

// The project's one assertion. It stays active in every build (it does not
// depend on NDEBUG): a failed check names the expression, the source file,
// the line and the function, and stops the program.

[[noreturn]] void cvAssertFailed(const char *expr, const char *file, unsigned int line, const char *function);

#define CV_ASSERT(expr) \
    (static_cast<bool>(expr) ? static_cast<void>(0) : cvAssertFailed(#expr, __FILE__, __LINE__, __PRETTY_FUNCTION__))

#endif
