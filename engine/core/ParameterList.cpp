/*
 * Owns every entry in a vector indexed by parameter index and keeps two non-owning views: the
 * automatable parameters in add order, and those with a ramp, each paired with a ramp slot. A
 * subclass calls setSize first, then the add functions, and each add is checked by checkId before
 * it is stored. Each block, renderRamps fills every ramp's buffer and publishes it to a
 * ParameterBufferList under the parameter's index.
 */
#include "ParameterList.h"

#include "ParameterBufferList.h"
#include "VectorPrimitives.h"

#include <algorithm>
#include <stdexcept>

ParameterList::~ParameterList() = default;

void ParameterList::setSize (int count)
{
    // Clearing before resizing empties every slot, even when the size is unchanged.
    byIndex.clear();
    byIndex.resize (size_t (std::max (count, 0)));
    automatable.clear();
    ramped.clear();
    rampSlots.clear();
}

void ParameterList::checkId (int index, const std::string& id) const
{
    // Ids become host parameter IDs and preset keys, where ':' separates
    // fields: an id with one is a programming error, never input.
    if (id.find (':') != std::string::npos)
        throw std::logic_error ("parameter id contains ':': " + id);

    if (index < 0 || size_t (index) >= byIndex.size())
        throw std::out_of_range ("parameter index outside the list: " + std::to_string (index));

    if (byIndex[size_t (index)] != nullptr)
        throw std::logic_error ("parameter index used twice: " + std::to_string (index));

    // Every filled entry is compared, display-only ones included, so an id is unique across the
    // whole list.
    for (const auto& entry : byIndex)
        if (entry != nullptr && entry->id == id)
            throw std::logic_error ("parameter id used twice: " + id);
}

template <typename Entry>
Entry* ParameterList::store (std::unique_ptr<Entry> entry)
{
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    auto* raw = entry.get();
    byIndex[size_t (raw->index)] = std::move (entry);
    return raw;
}

Parameter* ParameterList::addParameter (int index, const std::string& id, const ParameterSpec& spec, float defaultValue)
{
    checkId (index, id);
    auto* parameter = store (std::make_unique<Parameter> (index, id, spec, defaultValue));
    addAutomatable (parameter);
    return parameter;
}

SyncRateParameter* ParameterList::addSyncRateParameter (int index, const std::string& id, const ParameterSpec& spec, float defaultValue, const SyncRateParameter::RateTable* rates)
{
    checkId (index, id);
    auto* parameter = store (std::make_unique<SyncRateParameter> (index, id, spec, defaultValue, rates));
    addAutomatable (parameter);
    return parameter;
}

void ParameterList::addAutomatable (Parameter* parameter)
{
    automatable.push_back (parameter);

    // Only parameters whose smoother was built with a ramp get a slot, so renderRamps never sees
    // the others.
    if (parameter->smoother.hasRamp())
    {
        ramped.push_back (parameter);
        rampSlots.push_back ({ parameter->smoother.ramp.get(), parameter->index });
    }
}

ParameterUI* ParameterList::addUIParameter (int index, const std::string& id, int32_t valueCount)
{
    checkId (index, id);
    return store (std::make_unique<ParameterUI> (index, id, valueCount));
}

ParameterBase* ParameterList::getEntry (int index) const noexcept
{
    if (index < 0 || size_t (index) >= byIndex.size())
        return nullptr;

    return byIndex[size_t (index)].get();
}

Parameter* ParameterList::getParameter (int index) const noexcept
{
    // dynamic_cast yields null for ParameterUI entries, and a null entry passes through as null.
    return dynamic_cast<Parameter*> (getEntry (index));
}

Parameter* ParameterList::findParameter (const std::string& id) const noexcept
{
    // Only automatable entries are searched, so display-only ids are not found.
    for (auto* parameter : automatable)
        if (parameter->id == id)
            return parameter;

    return nullptr;
}

bool ParameterList::isComplete() const noexcept
{
    return std::all_of (byIndex.begin(), byIndex.end(), [] (const auto& entry)
                        { return entry != nullptr; });
}

void ParameterList::renderRamps (uint64_t numSamples, ParameterBufferList& bufferList)
{
    // Blocks longer than workBufferSize are cut to it. blockSize tells mirrored entries how many
    // values to copy.
    const auto n = int (std::min (numSamples, uint64_t (workBufferSize)));
    bufferList.blockSize = uint64_t (n);

    for (const auto& slot : rampSlots)
    {
        const bool changed = renderRamp (*slot.ramp, n);
        bufferList.publish (slot.index, slot.ramp->buffer.get(), changed);
    }
}

bool ParameterList::renderRamp (ParameterRamp& ramp, int numSamples)
{
    const auto n = uint64_t (numSamples);

    if (ramp.remainingSamples > 0)
    {
        const auto start = ramp.getCurrentValue();
        // The buffer runs from the ramp's current value by -step per sample.
        vectorSlope (ramp.buffer.get(), numSamples, start, -ramp.step);
        // Clamping to the span between start and target makes the ramp end
        // exactly on target, whatever the rounding of the slope.
        vectorLimitBelow (ramp.buffer.get(), ramp.buffer.get(), numSamples, std::min (start, ramp.target));
        vectorLimitAbove (ramp.buffer.get(), numSamples, std::max (start, ramp.target));
        // The count saturates at zero. With 100 samples left and 64-sample blocks, it goes to 36,
        // then to 0, and the block after that writes the target flat.
        ramp.remainingSamples = ramp.remainingSamples > n ? ramp.remainingSamples - n : 0;
        ramp.steady = false;
        return true;
    }

    // A steady ramp's buffer already holds its target for a block this long.
    if (ramp.steady && ramp.lastBlockSize == n)
        return false;

    vectorSet (ramp.target, ramp.buffer.get(), numSamples);
    ramp.steady = true;
    ramp.lastBlockSize = n;
    return true;
}
