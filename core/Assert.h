#ifndef CV_CORE_ASSERT_H
#define CV_CORE_ASSERT_H

// The project's one assertion. It stays active in every build (it does not
// depend on NDEBUG): a failed check names the expression, the source file,
// the line and the function, and stops the program.

[[noreturn]] void cvAssertFailed(const char *expr, const char *file, unsigned int line, const char *function);

#define CV_ASSERT(expr) \
    (static_cast<bool>(expr) ? static_cast<void>(0) : cvAssertFailed(#expr, __FILE__, __LINE__, __PRETTY_FUNCTION__))

// The same check, reporting a fixed text in place of the expression (where
// the reported text names the condition in the terms of the data rather
// than of the code).
#define CV_ASSERT_TEXT(expr, text) \
    (static_cast<bool>(expr) ? static_cast<void>(0) : cvAssertFailed(text, __FILE__, __LINE__, __PRETTY_FUNCTION__))

#endif
