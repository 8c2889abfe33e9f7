#ifndef CV_TESTS_SUPPORT_REPLACEDNEW_H
#define CV_TESTS_SUPPORT_REPLACEDNEW_H

// Replaces the program's operator new and delete; include it in one file of
// a test program only. A test can make the nothrow form fail (as the
// model's tested allocations see an exhausted heap), and can watch the
// largest single allocation made while it tracks.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace replacednew {
inline bool g_failNothrow = false;
inline bool g_tracking = false;
inline std::size_t g_largest = 0;

inline void *allocate(std::size_t size)
{
    if (g_tracking && size > g_largest)
        g_largest = size;
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace replacednew

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    if (replacednew::g_failNothrow)
        return nullptr;
    return replacednew::allocate(size);
}
void *operator new(std::size_t size)
{
    void *p = replacednew::allocate(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }

#endif
