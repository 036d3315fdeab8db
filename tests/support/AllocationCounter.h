#pragma once

// What a thread allocates, seen through replacements of the global
// allocation functions (operator new and the C allocator, aligned forms
// included) that the executable linking AllocationCounter.cpp gets. A
// shared object the test opens (the VST3 bundle) calls the same functions
// unless it brings its own, so its allocations are seen as well.
//
// Only the thread that opens a scope is watched, and only while the scope
// lives; other threads allocate uncounted. Sanitized builds keep the
// sanitizer's allocation functions, and nothing is seen there.

namespace AllocationCounter
{
// False when the sanitizer owns the allocation functions.
bool isAvailable() noexcept;

// Adds each allocation the constructing thread makes while it lives to
// count. Scopes do not nest.
class CountOnThisThread
{
public:
    explicit CountOnThisThread (int& count) noexcept;
    ~CountOnThisThread();

    CountOnThisThread (const CountOnThisThread&) = delete;
    CountOnThisThread& operator= (const CountOnThisThread&) = delete;
};

// Adds the usable size of each block the constructing thread allocates while
// it lives to heldBytes, and subtracts each block it frees: what the thread
// holds afterwards. Scopes do not nest.
class MeasureOnThisThread
{
public:
    explicit MeasureOnThisThread (long long& heldBytes) noexcept;
    ~MeasureOnThisThread();

    MeasureOnThisThread (const MeasureOnThisThread&) = delete;
    MeasureOnThisThread& operator= (const MeasureOnThisThread&) = delete;
};
} // namespace AllocationCounter
