// Nothing the processor does on the audio thread may allocate: every
// allocation made by the processing thread while it processes a block or
// receives host automation is counted, through replacements of the global
// allocation functions (operator new and the C allocator, aligned forms
// included). The same replacements measure the memory one instance holds.

#include "HostPlayHead.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORLEN_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORLEN_COUNT_ALLOCATIONS 0
#endif
#endif

#ifndef VORLEN_COUNT_ALLOCATIONS
#define VORLEN_COUNT_ALLOCATIONS 1
#endif

namespace
{
thread_local bool countingThisThread = false;
std::atomic<int> countedAllocations { 0 };
// Bytes the measuring thread holds: what it allocated minus what it freed.
thread_local bool measuringThisThread = false;
thread_local long long heldBytes = 0;

void noteAllocation (void* block) noexcept
{
    if (countingThisThread)
        countedAllocations.fetch_add (1, std::memory_order_relaxed);

    if (measuringThisThread && block != nullptr)
        heldBytes += static_cast<long long> (malloc_usable_size (block));
}

void noteRelease (void* block) noexcept
{
    if (measuringThisThread && block != nullptr)
        heldBytes -= static_cast<long long> (malloc_usable_size (block));
}

// Counts what the calling thread allocates while it is in scope.
struct CountAllocations
{
    CountAllocations() noexcept { countingThisThread = true; }
    ~CountAllocations() { countingThisThread = false; }
};
} // namespace

#if VORLEN_COUNT_ALLOCATIONS

extern "C"
{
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
        noteRelease (block);
        auto* moved = __libc_realloc (block, size);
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
        return memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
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
    return malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    return memalign (std::max (static_cast<std::size_t> (alignment), sizeof (void*)), size == 0 ? 1 : size);
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* block = allocate (size))
        return block;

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

namespace
{
} // namespace

// What one whole instance (processor, parameter tree, presets and signal
// core) holds once created and prepared at 48 kHz stereo: the figure the
// README quotes (about 5.5 MB, of which the signal core is about 4.7 MB,
// see KernelMemory). The largest part is the pitch shifter's 5-second input
// store, one per channel (1.8 MB), which both of its taps read; a copy per
// tap would take the total to 7.3 MB.
TEST (Allocation, OneInstanceStaysWithinItsMemoryBudget)
{
#if ! VORLEN_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocation functions";
#endif

    heldBytes = 0;
    measuringThisThread = true;
    auto processor = std::make_unique<VorlenFXProcessor>();
    processor->prepareToPlay (48000.0, 512);
    measuringThisThread = false;

    const double megabytes = static_cast<double> (heldBytes) / (1024.0 * 1024.0);
    RecordProperty ("HeldMegabytes", std::to_string (megabytes));
    std::printf ("One instance at 48 kHz stereo holds %.2f MB\n", megabytes);
    constexpr double budgetMegabytes = 6.25;
    EXPECT_LT (megabytes, budgetMegabytes);
    EXPECT_GT (megabytes, 1.0);
}

TEST (Allocation, TheAudioThreadNeverAllocates)
{
#if ! VORLEN_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocation functions";
#endif

    {
        // The counter itself works.
        CountAllocations counting;
        auto* probe = new int (7);
        delete probe;
        void* block = std::malloc (16);
        std::free (block);
    }
    ASSERT_EQ (countedAllocations.exchange (0), 2);

    VorlenFXProcessor processor;
    HostPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);

    std::vector<juce::RangedAudioParameter*> automated;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() != "EffectType")
            automated.push_back (ranged);

    auto& effectType = hostParameter (processor, "EffectType");
    constexpr int effectCount = 11;
    const int blockSizes[] = { 512, 1, 64, 4096, 6000, 333 };

    juce::AudioBuffer<float> storage (2, 6000);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    int blockCount = 0;

    std::thread audioThread ([&]
                             {
        for (int effect = 0; effect < effectCount; ++effect)
        {
            for (const auto blockSize : blockSizes)
            {
                juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, blockSize);

                for (int i = 0; i < blockSize; ++i)
                    for (int channel = 0; channel < 2; ++channel)
                        block.setSample (channel, i, 0.5f * std::sin (0.05f * float (playHead.transport.timeInSamples + i)));

                // The very first block may do one-time work; every later
                // block, effect switch and automation is counted.
                countingThisThread = blockCount++ > 0;

                effectType.setValueNotifyingHost (effectType.convertTo0to1 ((float) effect));

                for (size_t p = 0; p < automated.size(); ++p)
                    automated[p]->setValueNotifyingHost (std::fmod (0.37f * float (p + 1) + 0.11f * float (blockCount), 1.0f));

                processor.processBlock (block, midi);
                countingThisThread = false;
                playHead.advance (blockSize, 48000.0);
            }
        } });
    audioThread.join();

    EXPECT_EQ (countedAllocations.load(), 0);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < storage.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (storage.getSample (channel, i)));
}
