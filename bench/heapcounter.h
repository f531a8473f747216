#pragma once

// Replaces the C allocator's entry points of the program that includes this
// header, so that every heap block of the process, Qt's included, is counted:
// the number of allocations, the live bytes and their peak. Include it in one
// source file per program. Under AddressSanitizer, which owns the allocator,
// nothing is counted and HeapCounter::available() is false.

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include <malloc.h>

namespace HeapCounter {

inline std::atomic<long> allocationCount {0};
inline std::atomic<long long> liveBytes {0};
inline std::atomic<long long> peakBytes {0};

inline void added(void *pointer)
{
    if (!pointer)
        return;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const auto size = static_cast<long long>(malloc_usable_size(pointer));
    const long long live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) { }
}

inline void removed(void *pointer)
{
    if (pointer)
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)), std::memory_order_relaxed);
}

} // namespace HeapCounter

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
// The C library's own entry points, which the ones below forward to; the
// C library declares the replaced functions noexcept.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *pointer);

void *malloc(size_t size) noexcept
{
    void *pointer = __libc_malloc(size);
    HeapCounter::added(pointer);
    return pointer;
}
void *calloc(size_t count, size_t size) noexcept
{
    void *pointer = __libc_calloc(count, size);
    HeapCounter::added(pointer);
    return pointer;
}
void *realloc(void *pointer, size_t size) noexcept
{
    // The old block's size must be read before realloc may release it.
    HeapCounter::removed(pointer);
    void *moved = __libc_realloc(pointer, size);
    if (moved)
        HeapCounter::added(moved);
    else if (pointer && size > 0)
        HeapCounter::added(pointer); // failed: the old block stays
    return moved;
}
void *memalign(size_t alignment, size_t size) noexcept
{
    void *pointer = __libc_memalign(alignment, size);
    HeapCounter::added(pointer);
    return pointer;
}
void *aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}
int posix_memalign(void **out, size_t alignment, size_t size) noexcept
{
    void *pointer = memalign(alignment, size);
    if (!pointer)
        return 12; // ENOMEM
    *out = pointer;
    return 0;
}
void free(void *pointer) noexcept
{
    HeapCounter::removed(pointer);
    __libc_free(pointer);
}
}
#endif

namespace HeapCounter {

inline bool available()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

inline long allocations()
{
    return allocationCount.load(std::memory_order_relaxed);
}

inline long long live()
{
    return liveBytes.load(std::memory_order_relaxed);
}

// The peak from now on starts at the live bytes of now.
inline void resetPeak()
{
    peakBytes.store(liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

inline long long peak()
{
    return peakBytes.load(std::memory_order_relaxed);
}

} // namespace HeapCounter
