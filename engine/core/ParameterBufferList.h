#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Per-block publication of the smoothed parameters' per-sample values,
// indexed by parameter index. Entries point at the ramps' buffers (not
// owned) and are valid for the current block only. Entries are created on
// demand; the constructor reserves room so that creating them on the audio
// thread does not allocate.
class ParameterBufferList
{
public:
    struct Entry
    {
        // The parameter's values for this block; not owned.
        float* data = nullptr;
        // The values were rewritten in this block.
        bool changed = false;
        // The entry hands out a private copy of data instead of data itself.
        bool mirrored = false;
        std::vector<std::unique_ptr<float[]>> mirrorBuffers;
        std::vector<uint8_t> mirrorDone;
        uint64_t count = 1;
    };

    static constexpr int defaultCapacity = 256;

    explicit ParameterBufferList (int capacity = defaultCapacity);

    // Appends default entries until index exists; negative indices are
    // ignored. Returns the entry, or null for a negative index.
    Entry* ensureIndex (int index);

    // The values of index for this block: data, or for a mirrored entry a
    // copy of blockSize values made on the first request of the block. Null
    // for an index that was never published.
    float* getBuffer (int index)
    {
        // Published, unmirrored entries are the common case of every block.
        if (index >= 0 && size_t (index) < entries.size() && ! entries[size_t (index)].mirrored)
            return entries[size_t (index)].data;

        return getBufferSlowly (index);
    }

    // Gives index private mirror copies (message thread, before processing).
    void enableMirroring (int index);

    // Called once per published entry by the ramp renderer.
    void publish (int index, float* data, bool changed)
    {
        if (index >= 0 && size_t (index) < entries.size() && ! entries[size_t (index)].mirrored)
        {
            entries[size_t (index)].data = data;
            entries[size_t (index)].changed = changed;
            return;
        }

        publishSlowly (index, data, changed);
    }

    int size() const noexcept { return int (entries.size()); }

    // Sample count of the current block.
    uint64_t blockSize = 0;

private:
    float* getBufferSlowly (int index);
    void publishSlowly (int index, float* data, bool changed);

    std::vector<Entry> entries;
};
