#include "CountingNew.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> s_liveBytes(0);
std::atomic<long long> s_peakBytes(0);

// Room for the size in front of each block, keeping the block aligned as
// malloc() aligns.
const std::size_t kHeader = alignof(std::max_align_t);

void *countedAlloc(std::size_t size)
{
    void *p = std::malloc(size + kHeader);
    if (p == nullptr)
        return nullptr;
    *static_cast<std::size_t *>(p) = size;
    const long long live = s_liveBytes += static_cast<long long>(size);
    long long peak = s_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !s_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed))
        ;
    return static_cast<char *>(p) + kHeader;
}

void countedFree(void *p)
{
    if (p == nullptr)
        return;
    char *base = static_cast<char *>(p) - kHeader;
    s_liveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t *>(base));
    std::free(base);
}
} // namespace

long long liveHeapBytes()
{
    return s_liveBytes;
}

long long peakHeapBytes()
{
    return s_peakBytes;
}

void resetPeakHeapBytes()
{
    s_peakBytes = s_liveBytes.load();
}

void *operator new(std::size_t size)
{
    void *p = countedAlloc(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return countedAlloc(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return countedAlloc(size); }
void operator delete(void *p) noexcept { countedFree(p); }
void operator delete[](void *p) noexcept { countedFree(p); }
void operator delete(void *p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void *p, std::size_t) noexcept { countedFree(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { countedFree(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { countedFree(p); }
