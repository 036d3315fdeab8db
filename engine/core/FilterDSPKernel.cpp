/*
 * Holds the per-bus tables of channel pointers for effect kernels. configureBuses sizes the
 * tables, and every accessor checks the bus and the channel first, so an out-of-range lookup reads
 * null and an out-of-range store is skipped.
 */
#include "FilterDSPKernel.h"

#include <algorithm>

namespace
{
template <typename Table>
bool isInside (const Table& tables, int bus, int channel)
{
    // The bus is checked before its row is indexed, and the channel is checked against that bus's
    // own row.
    return bus >= 0 && size_t (bus) < tables.size() && channel >= 0 && size_t (channel) < tables[size_t (bus)].size();
}
} // namespace

FilterDSPKernel::FilterDSPKernel()
{
    configureBuses (1, 1, 2);
}

void FilterDSPKernel::configureBuses (int inputBuses, int outputBuses, int channelsPerBus)
{
    // Negative counts become zero, which gives empty tables in which every lookup fails.
    const auto channelCount = size_t (std::max (channelsPerBus, 0));
    inputChannelTables.assign (size_t (std::max (inputBuses, 0)), std::vector<const float*> (channelCount, nullptr));
    // assign replaces any earlier pointers with null.
    outputChannelTables.assign (size_t (std::max (outputBuses, 0)), std::vector<float*> (channelCount, nullptr));
}

const float* FilterDSPKernel::getInputChannel (int bus, int channel) const noexcept
{
    return isInside (inputChannelTables, bus, channel) ? inputChannelTables[size_t (bus)][size_t (channel)] : nullptr;
}

float* FilterDSPKernel::getOutputChannel (int bus, int channel) const noexcept
{
    return isInside (outputChannelTables, bus, channel) ? outputChannelTables[size_t (bus)][size_t (channel)] : nullptr;
}

void FilterDSPKernel::setInputChannel (int bus, int channel, const float* data) noexcept
{
    if (isInside (inputChannelTables, bus, channel))
        inputChannelTables[size_t (bus)][size_t (channel)] = data;
}

void FilterDSPKernel::setOutputChannel (int bus, int channel, float* data) noexcept
{
    if (isInside (outputChannelTables, bus, channel))
        outputChannelTables[size_t (bus)][size_t (channel)] = data;
}
