#include "KernelRig.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>

namespace
{
// Bytes the C library's allocator has handed out and not taken back,
// including blocks it mapped separately (large buffers).
size_t heapBytesInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
} // namespace

// One instance at 48 kHz stereo after prepare: kernel, parameter list,
// sequencer, the eleven effects and their blocks. The largest part is the
// pitch shifter's 5-second input store, one per channel and shared by both
// of its taps (about 1.8 MB).
TEST (KernelMemory, OneInstanceStaysWithinTenMegabytes)
{
    const size_t before = heapBytesInUse();
    auto rig = std::make_unique<KernelRig> (2, 48000.0);
    const size_t after = heapBytesInUse();

    // Sanitizer runtimes serve allocations themselves; the C library then
    // sees none of them.
    if (after <= before)
        GTEST_SKIP() << "allocator statistics unavailable in this build";

    const double megabytes = static_cast<double> (after - before) / (1024.0 * 1024.0);
    std::printf ("One kernel instance at 48 kHz stereo after prepare: %.2f MB\n", megabytes);
    EXPECT_LT (megabytes, 10.0);
}
