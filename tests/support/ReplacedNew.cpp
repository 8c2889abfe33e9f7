#include "ReplacedNew.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace replacednew {
bool g_failNothrow = false;
bool g_tracking = false;
std::size_t g_largest = 0;

namespace {
// What the blocks hold now, the base of the peak and the peak (atomic: a
// test program may run threads).
std::atomic<std::size_t> s_held{0};
std::atomic<std::size_t> s_base{0};
std::atomic<std::size_t> s_peak{0};
// The allocation that fails (0: none), those counted, and whether it failed.
std::atomic<std::size_t> s_failAt{0};
std::atomic<std::size_t> s_counted{0};
std::atomic<bool> s_failed{false};

void *allocate(std::size_t size)
{
    if (g_tracking && size > g_largest)
        g_largest = size;
    void *p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr) {
        const std::size_t usable = malloc_usable_size(p);
        const std::size_t held = s_held.fetch_add(usable, std::memory_order_relaxed) + usable;
        std::size_t peak = s_peak.load(std::memory_order_relaxed);
        while (held > peak && !s_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
        }
    }
    return p;
}

void release(void *p)
{
    if (p != nullptr)
        s_held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

// Whether this allocation is the one chosen to fail (it is counted).
bool chosenToFail()
{
    if (s_failAt.load(std::memory_order_relaxed) == 0)
        return false;
    if (s_counted.fetch_add(1, std::memory_order_relaxed) + 1 != s_failAt.load(std::memory_order_relaxed))
        return false;
    s_failed.store(true, std::memory_order_relaxed);
    return true;
}
} // namespace

void failAllocation(std::size_t k)
{
    s_failAt.store(0, std::memory_order_relaxed);
    if (k > 0) {
        s_counted.store(0, std::memory_order_relaxed);
        s_failed.store(false, std::memory_order_relaxed);
    }
    s_failAt.store(k, std::memory_order_relaxed);
}

std::size_t allocationsCounted()
{
    return s_counted.load(std::memory_order_relaxed);
}

bool allocationFailed()
{
    return s_failed.load(std::memory_order_relaxed);
}

void startPeak()
{
    const std::size_t held = s_held.load(std::memory_order_relaxed);
    s_base.store(held, std::memory_order_relaxed);
    s_peak.store(held, std::memory_order_relaxed);
}

std::size_t peakSinceStart()
{
    const std::size_t peak = s_peak.load(std::memory_order_relaxed), base = s_base.load(std::memory_order_relaxed);
    return peak > base ? peak - base : 0;
}
} // namespace replacednew

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    if (replacednew::g_failNothrow || replacednew::chosenToFail())
        return nullptr;
    return replacednew::allocate(size);
}
void *operator new(std::size_t size)
{
    if (replacednew::chosenToFail())
        throw std::bad_alloc();
    void *p = replacednew::allocate(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void operator delete(void *p) noexcept { replacednew::release(p); }
void operator delete(void *p, std::size_t) noexcept { replacednew::release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { replacednew::release(p); }
// Arrays take the same blocks, as the library's own array forms give them
// without AddressSanitizer (which gives arrays blocks of its own that nothing
// here would count); the non-throwing form, like the library's, never fails
// on request but for the one allocation chosen to fail.
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return replacednew::chosenToFail() ? nullptr : replacednew::allocate(size);
}
void operator delete[](void *p) noexcept { replacednew::release(p); }
void operator delete[](void *p, std::size_t) noexcept { replacednew::release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { replacednew::release(p); }
