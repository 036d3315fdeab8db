/*
 * Slow paths behind the inline getBuffer and publish. They create missing entries and serve
 * mirrored entries, whose private copy is made on the first request after each publish.
 */
#include "ParameterBufferList.h"

#include "VectorPrimitives.h"

#include <algorithm>

ParameterBufferList::ParameterBufferList (int capacity)
{
    // A negative capacity reserves nothing.
    entries.reserve (size_t (std::max (capacity, 0)));
}

ParameterBufferList::Entry* ParameterBufferList::ensureIndex (int index)
{
    if (index < 0)
        return nullptr;

    // Appending stays free of allocation only until the reserved capacity is passed.
    while (entries.size() <= size_t (index))
        entries.emplace_back();

    return &entries[size_t (index)];
}

float* ParameterBufferList::getBufferSlowly (int index)
{
    auto* entry = ensureIndex (index);

    if (entry == nullptr || entry->data == nullptr)
        return nullptr;

    if (! entry->mirrored || entry->mirrorBuffers.empty())
        return entry->data;

    // mirrorDone[0] is cleared by each publish, so the copy happens once per block. It covers at
    // most workBufferSize values.
    if (entry->mirrorDone[0] == 0)
    {
        const auto n = int (std::min (blockSize, uint64_t (workBufferSize)));
        vectorCopy (entry->data, entry->mirrorBuffers[0].get(), n);
        entry->mirrorDone[0] = 1;
    }

    return entry->mirrorBuffers[0].get();
}

void ParameterBufferList::enableMirroring (int index)
{
    auto* entry = ensureIndex (index);

    if (entry == nullptr || entry->mirrored)
        return;

    entry->mirrorBuffers.clear();

    // One zero-filled buffer is made for each of count, which defaults to 1.
    for (uint64_t i = 0; i < entry->count; ++i)
        entry->mirrorBuffers.push_back (allocFilledBuffer (0.0f));

    entry->mirrorDone.assign (size_t (entry->count), 0);
    entry->mirrored = true;
}

void ParameterBufferList::publishSlowly (int index, float* data, bool changed)
{
    auto* entry = ensureIndex (index);

    if (entry == nullptr)
        return;

    entry->data = data;
    entry->changed = changed;

    // Clearing the flags makes the next getBuffer copy the newly published data.
    if (entry->mirrored)
        std::fill (entry->mirrorDone.begin(), entry->mirrorDone.end(), uint8_t (0));
}
