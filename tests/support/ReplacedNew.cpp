#include "ReplacedNew.h"

#include <cstdlib>
#include <new>

namespace replacednew {
bool g_failNothrow = false;
bool g_tracking = false;
std::size_t g_largest = 0;

namespace {
void *allocate(std::size_t size)
{
    if (g_tracking && size > g_largest)
        g_largest = size;
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace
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
