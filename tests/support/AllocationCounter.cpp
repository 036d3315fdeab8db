/*
 * Replaces the C allocator and every global operator new and delete, so that each allocation and
 * release on a thread passes through two hooks while the C library does the actual work. The hooks
 * read two thread-local pointers, which the scope classes set when they are constructed and clear
 * when they are destroyed; while both are null, the replacements only forward. Operator new and
 * delete are routed into the replaced malloc, memalign and free, so C++ and C allocations are
 * noted in one place. In a sanitizer build the replacements are compiled out, and only the scope
 * classes remain.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The sanitizers own the allocation functions; nothing is seen there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORLEN_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature rather than through the GCC macros above, so both
// spellings are checked.
#define VORLEN_COUNT_ALLOCATIONS 0
#endif
#endif

#ifndef VORLEN_COUNT_ALLOCATIONS
// Neither check found a sanitizer, so counting is on.
#define VORLEN_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Set only while a scope of the thread lives; plain thread-locals of the
// executable, so the replacements below reach them without allocating.
thread_local int* countingInto = nullptr;
thread_local long long* measuringInto = nullptr;
} // namespace

namespace AllocationCounter
{
bool isAvailable() noexcept
{
    return VORLEN_COUNT_ALLOCATIONS != 0;
}

CountOnThisThread::CountOnThisThread (int& count) noexcept
{
    // A second scope on the same thread overwrites this pointer, and either scope's destructor
    // then clears it, which ends counting for both.
    countingInto = &count;
}

CountOnThisThread::~CountOnThisThread()
{
    countingInto = nullptr;
}

MeasureOnThisThread::MeasureOnThisThread (long long& heldBytes) noexcept
{
    measuringInto = &heldBytes;
}

MeasureOnThisThread::~MeasureOnThisThread()
{
    measuringInto = nullptr;
}
} // namespace AllocationCounter

#if VORLEN_COUNT_ALLOCATIONS

namespace
{
// Every call is counted, including one that returned null, but only a real block is measured.
// Sizes come from malloc_usable_size, which can exceed the size asked for, so heldBytes is in
// usable bytes; a block freed inside the scope subtracts exactly what its allocation added.
void noteAllocation (void* block) noexcept
{
    if (countingInto != nullptr)
        ++*countingInto;

    if (measuringInto != nullptr && block != nullptr)
        *measuringInto += static_cast<long long> (malloc_usable_size (block));
}

void noteRelease (void* block) noexcept
{
    // A block allocated before the scope and freed within it lowers the total, which can then fall
    // below zero.
    if (measuringInto != nullptr && block != nullptr)
        *measuringInto -= static_cast<long long> (malloc_usable_size (block));
}
} // namespace

extern "C"
{
    // These are the C library's underlying entry points; calling them directly keeps the
    // replacements below from calling themselves.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        auto* block = __libc_malloc (size);
        noteAllocation (block);
        return block;
    }

    void* calloc (size_t count, size_t size)
    {
        auto* block = __libc_calloc (count, size);
        noteAllocation (block);
        return block;
    }

    void* realloc (void* block, size_t size)
    {
        // The release is noted before the call because the old block must still be valid for
        // malloc_usable_size; after a move it may already be freed.
        noteRelease (block);
        auto* moved = __libc_realloc (block, size);
        // A new or unchanged block is noted as it is. A size of zero notes the null result, so
        // nothing is added back. A failed resize leaves the old block alive, so its size is added
        // back. Each case counts one allocation.
        noteAllocation (moved != nullptr || size == 0 ? moved : block);
        return moved;
    }

    void free (void* block)
    {
        noteRelease (block);
        __libc_free (block);
    }

    void* memalign (size_t alignment, size_t size)
    {
        auto* block = __libc_memalign (alignment, size);
        noteAllocation (block);
        return block;
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        // This goes through the replaced memalign, so the block is noted there, once.
        return memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        // The alignment must be a power of two no smaller than a pointer. On a 64-bit target, 4
        // fails the first test, and 24 fails the second because 24 & 23 is 16.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

namespace
{
void* allocate (std::size_t size) noexcept
{
    // A zero-byte request becomes one byte, so operator new still returns a distinct non-null
    // block.
    return malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    // The alignment is raised to at least a pointer's size: 4 becomes 8 on a 64-bit target.
    return memalign (std::max (static_cast<std::size_t> (alignment), sizeof (void*)), size == 0 ? 1 : size);
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* block = allocate (size))
        return block;

    // Only the throwing forms below use this; the nothrow forms return allocate's null instead.
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* block = allocateAligned (size, alignment))
        return block;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

// Every delete form ignores its size and alignment arguments and goes through the replaced free,
// because plain and aligned blocks both come from the same C allocator.
void operator delete (void* block) noexcept
{
    std::free (block);
}
void operator delete[] (void* block) noexcept
{
    std::free (block);
}
void operator delete (void* block, std::size_t) noexcept
{
    std::free (block);
}
void operator delete[] (void* block, std::size_t) noexcept
{
    std::free (block);
}
void operator delete (void* block, const std::nothrow_t&) noexcept
{
    std::free (block);
}
void operator delete[] (void* block, const std::nothrow_t&) noexcept
{
    std::free (block);
}
void operator delete (void* block, std::align_val_t) noexcept
{
    std::free (block);
}
void operator delete[] (void* block, std::align_val_t) noexcept
{
    std::free (block);
}
void operator delete (void* block, std::size_t, std::align_val_t) noexcept
{
    std::free (block);
}
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept
{
    std::free (block);
}
void operator delete (void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (block);
}
void operator delete[] (void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (block);
}

#endif
