/*
 * Implements the kernel's parameter path and live display values. setParameter packs each request
 * into an atomic slot for its parameter and raises a flag; process calls
 * applyPendingParameterChanges first, which drains the marked slots in automatable order and hands
 * each one to serveChange. serveChange either applies an Immediate parameter at once or gives the
 * smoother's ramp a new target. Until bindParameterList has run, requests are dropped and display
 * reads return 0, because the slots, the index map and the display arrays are sized from the bound
 * list. randomizeParameters draws values without applying them and arms resetPending, which the
 * next process call consumes.
 */
#include "DSPKernel.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
// Value and requested ramp length travel as one 64-bit word, so a reader
// never pairs the value of one request with the length of another.
uint64_t packRequest (float value, uint64_t rampSamples)
{
    // Copying the bits rather than converting keeps the float's exact representation, so
    // unpackValue restores it bit for bit.
    uint32_t valueBits = 0;
    std::memcpy (&valueBits, &value, sizeof (valueBits));
    // The length is capped to fit the upper 32 bits; a request of 2^40 samples is stored as
    // 4294967295.
    const auto length = std::min (rampSamples, uint64_t (std::numeric_limits<uint32_t>::max()));
    return (length << 32) | valueBits;
}

float unpackValue (uint64_t request)
{
    // The value sits in the low word.
    const auto valueBits = uint32_t (request & 0xffffffffu);
    float value = 0.0f;
    std::memcpy (&value, &valueBits, sizeof (value));
    return value;
}

uint64_t unpackRampSamples (uint64_t request)
{
    return request >> 32;
}

float clampToRange (const Parameter& parameter, float value, float factor)
{
    // The value and both bounds are multiplied by factor before clamping; for example, a range of
    // 0 to 1 with a scale of 100 and a value of 1.5 gives 100.
    return clampValue (value * factor, parameter.minimum * factor, parameter.maximum * factor);
}

float wholeNumber (float value)
{
    // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::trunc (std::round (value));
}
} // namespace

DSPKernel::DSPKernel() = default;

DSPKernel::~DSPKernel() = default;

// The default returns the drawn value unchanged. chosenSoFar is passed by value, so an override
// may alter its own copy.
float DSPKernel::randomizeValue (std::map<int, float>, int, float value)
{
    return value;
}

// The default leaves link ids as they are, so each link resolves to the parameter with the same
// id.
std::string DSPKernel::mapParameterId (const std::string& id)
{
    return id;
}

void DSPKernel::process (uint64_t, int64_t, int32_t busIndex)
{
    // This runs before the reset and the retargeting, so the block sees the latest requested
    // values.
    applyPendingParameterChanges();

    // Most blocks have nothing pending: a plain load keeps them clear of the
    // locked exchange.
    if (resetPending.load (std::memory_order_relaxed) && resetPending.exchange (false, std::memory_order_acq_rel))
        resetState();

    // Only the call for bus 0 retargets ramps, so a kernel that is called once per bus does this
    // once per block.
    if (busIndex == 0)
        retargetRequestedRamps();
}

void DSPKernel::handleMidiEvent (const uint8_t*, int, int64_t, int64_t)
{
}

void DSPKernel::setParameter (int32_t index, float value, uint64_t requestedRampSamples)
{
    // Display entries map to null. Before binding, the vector is empty, so every request is
    // dropped.
    if (index < 0 || size_t (index) >= parameterByIndex.size() || parameterByIndex[size_t (index)] == nullptr)
        return;

    if (std::isnan (value))
        return;

    // The request is stored before dirty, and dirty before changesPending, with release ordering.
    // A reader that acquires either flag therefore sees the packed word. A second request before
    // serving overwrites the first, so only the latest value and length are served.
    auto& slot = pendingChanges[size_t (index)];
    slot.request.store (packRequest (value, requestedRampSamples), std::memory_order_relaxed);
    slot.dirty.store (true, std::memory_order_release);
    changesPending.store (true, std::memory_order_release);
}

void DSPKernel::applyPendingParameterChanges()
{
    // A relaxed load lets blocks with nothing pending skip the exchange.
    if (! listBound || ! changesPending.load (std::memory_order_relaxed))
        return;

    // The global flag is cleared before the slots are scanned. A request that arrives mid-scan
    // sets it again and is served on the next call instead of being lost.
    if (! changesPending.exchange (false, std::memory_order_acquire))
        return;

    for (auto* parameter : parameterList->getAutomatable())
    {
        auto& slot = pendingChanges[size_t (parameter->index)];

        // dirty is cleared before the word is read. A store that lands after this point marks the
        // slot again.
        if (! slot.dirty.exchange (false, std::memory_order_acquire))
            continue;

        const auto request = slot.request.load (std::memory_order_relaxed);
        serveChange (*parameter, unpackValue (request), unpackRampSamples (request));
    }
}

void DSPKernel::serveChange (Parameter& parameter, float value, uint64_t requestedRampSamples)
{
    if (parameter.isImmediate())
    {
        applyImmediate (parameter, value);
        return;
    }

    // The longer of the requested length and the default is used; a request of 0 with a default of
    // 480 ramps over 480 samples.
    const auto length = uint64_t (std::max (double (requestedRampSamples), double (rampSamples.load (std::memory_order_relaxed))));
    const auto target = smoothedTarget (parameter, value);
    auto& smoother = parameter.smoother;

    // A parameter without a ramp takes the target as its plain value at once.
    if (smoother.ramp != nullptr)
        smoother.ramp->setTarget (target, length, smoother.roundToInteger);
    else
        smoother.plainValue = target;
}

void DSPKernel::applyImmediate (Parameter& parameter, float value)
{
    auto& smoother = parameter.smoother;
    // The plain value is kept in scaled units. applyParameter below receives the unscaled value.
    const auto clamped = clampToRange (parameter, value, parameter.scale);

    if (auto* ramp = smoother.ramp.get())
    {
        // The ramp is moved to the new value with no steps left, so it does not keep gliding
        // toward an older target.
        const auto jumpTo = smoother.roundToInteger ? wholeNumber (clamped) : clamped;
        ramp->lastSetValue = jumpTo;
        ramp->target = jumpTo;
        ramp->step = 0.0f;
        ramp->remainingSamples = 0;
        ramp->steady = false;
        smoother.plainValue = jumpTo;
    }
    else
    {
        smoother.plainValue = clamped;
    }

    // Sync-rate parameters pass the rate derived from their plain value instead of the raw value.
    if (const auto* syncRate = dynamic_cast<const SyncRateParameter*> (&parameter))
    {
        applyParameter (parameter.index, syncRate->rateForValue (smoother.plainValue));
        return;
    }

    // Unscaled, but inside the range: kernels index tables with these values.
    applyParameter (parameter.index, clampToRange (parameter, value, 1.0f));
}

float DSPKernel::smoothedTarget (Parameter& parameter, float value) const
{
    // For list-valued parameters, the raw value is kept in listIndexValue, clamped to 0..maximum.
    // The target is the list entry at the rounded index, capped by both maximum and the last
    // entry; with 5 entries, a maximum of 10 and a value of 7.6, the index is min(8, 4) = 4.
    if (! parameter.valueList.empty())
    {
        parameter.listIndexValue = clampValue (value, 0.0f, parameter.maximum);
        const auto last = std::min (wholeNumber (parameter.maximum), float (parameter.valueList.size() - 1));
        const auto index = clampValue (wholeNumber (value), 0.0f, std::max (last, 0.0f));
        return parameter.valueList[size_t (index)];
    }

    // Frequencies glide in note numbers; the signal code converts back.
    if (parameter.unit == ParameterUnit::Frequency && ! parameter.hasFlag (ParameterFlags::LinearFrequency))
        return clampValue (frequencyToNote (value), frequencyToNote (parameter.minimum), frequencyToNote (parameter.maximum));

    return clampToRange (parameter, value, parameter.scale);
}

void DSPKernel::retargetRequestedRamps()
{
    if (! listBound)
        return;

    // Retargeted ramps use the list's default length, not the length of the original request.
    const auto length = parameterList->rampSamples;

    for (auto* parameter : parameterList->getRamped())
    {
        // Every parameter from getRamped is dereferenced as owning a ramp, without a null check.
        auto* ramp = parameter->smoother.ramp.get();

        // A ramp is retargeted once per new request count, toward its last set value.
        if (ramp->requestCount == ramp->appliedCount)
            continue;

        ramp->appliedCount = ramp->requestCount;
        ramp->setTarget (ramp->lastSetValue, length, parameter->smoother.roundToInteger);
    }
}

void DSPKernel::bindParameterList (std::unique_ptr<ParameterList> list)
{
    // A repeated or null call is ignored. A list passed to a repeated call is destroyed when its
    // unique_ptr goes out of scope.
    if (listBound || list == nullptr)
        return;

    // The exception is thrown before anything is taken, so the kernel stays unbound.
    if (! list->isComplete())
        throw std::logic_error ("parameter list has unfilled indices");

    parameterList = std::move (list);
    const auto count = size_t (parameterList->size());

    // Clearing before resizing leaves every entry null. Entries without display values stay null
    // and report a count of 0.
    uiValues.clear();
    uiValues.resize (count);
    uiValueCounts.assign (count, 0);
    uiFlags = std::make_unique<std::atomic<uint8_t>[]> (count);
    parameterByIndex.assign (count, nullptr);
    // There is one slot per list index, display entries included, so indexing by parameter->index
    // stays in range.
    pendingChanges = std::make_unique<PendingChange[]> (count);

    for (size_t index = 0; index < count; ++index)
    {
        auto* entry = parameterList->getEntry (int (index));
        uiFlags[index].store (0, std::memory_order_relaxed);
        // The cast yields null for entries that are not Parameters, and setParameter uses that to
        // reject them.
        parameterByIndex[index] = dynamic_cast<Parameter*> (entry);

        if (entry->uiValueCount > 0)
        {
            uiValueCounts[index] = entry->uiValueCount;
            uiValues[index] = std::make_unique<std::atomic<float>[]> (size_t (entry->uiValueCount));

            for (int slot = 0; slot < entry->uiValueCount; ++slot)
                uiValues[index][size_t (slot)].store (0.0f, std::memory_order_relaxed);
        }
    }

    resolveLinks();
    // listBound is raised only after every array is sized and every link is resolved.
    listBound = true;
}

void DSPKernel::resolveLinks()
{
    const auto& automatable = parameterList->getAutomatable();

    for (auto* parameter : automatable)
    {
        if (parameter->links == nullptr)
            continue;

        for (auto& link : *parameter->links)
            link.target = parameterList->findParameter (mapParameterId (link.id));
    }
}

std::vector<std::pair<Parameter*, float>> DSPKernel::randomizeParameters()
{
    std::vector<std::pair<Parameter*, float>> result;

    if (! listBound)
        return result;

    // The reset is armed here, but the values are only returned; the caller applies them.
    resetPending.store (true, std::memory_order_release);

    const auto excluded = parameterList->getRandomizeExcludedIndices();
    // Values accumulate in creation order, so randomizeValue sees only the parameters drawn before
    // the current one.
    std::map<int, float> chosenSoFar;

    for (auto* parameter : parameterList->getAutomatable())
    {
        if (std::find (excluded.begin(), excluded.end(), parameter->index) != excluded.end())
            continue;

        const auto value = randomizeValue (chosenSoFar, parameter->index, randomValueFor (*parameter));
        chosenSoFar[parameter->index] = value;
        result.emplace_back (parameter, value);
    }

    return result;
}

float DSPKernel::randomValueFor (const Parameter& parameter) const
{
    if (parameter.unit == ParameterUnit::OffOn)
        return randomInteger() % 1000 > 500 ? 1.0f : 0.0f;

    auto value = randomUnit();

    // A mapped parameter converts the unit draw through its own curve. Otherwise the draw is
    // interpolated linearly; on a range of 20 to 20000, a draw of 0.5 gives 10010.
    if (parameter.hasMapping())
        parameter.fromNormalised (parameter.minimum, parameter.maximum, &value, 1);
    else
        value = parameter.minimum + (parameter.maximum - parameter.minimum) * value;

    if (parameter.unit == ParameterUnit::Integer)
        value = std::round (value);

    return value;
}

void DSPKernel::setRampSamples (uint64_t samples) noexcept
{
    // The list keeps its own copy because retargetRequestedRamps reads it. Before binding, only
    // the kernel's copy changes.
    rampSamples.store (samples, std::memory_order_relaxed);

    if (parameterList != nullptr)
        parameterList->rampSamples = samples;
}

float DSPKernel::getUiValue (int index, int slot) const noexcept
{
    // uiValueCounts is empty before binding, so every read returns 0.
    if (index < 0 || size_t (index) >= uiValueCounts.size() || slot < 0 || slot >= uiValueCounts[size_t (index)])
        return 0.0f;

    return uiValues[size_t (index)][size_t (slot)].load (std::memory_order_relaxed);
}

void DSPKernel::setUiValue (int index, int slot, float value) noexcept
{
    if (index < 0 || size_t (index) >= uiValueCounts.size() || slot < 0 || slot >= uiValueCounts[size_t (index)])
        return;

    uiValues[size_t (index)][size_t (slot)].store (value, std::memory_order_relaxed);
}

int DSPKernel::getUiValueCount (int index) const noexcept
{
    if (index < 0 || size_t (index) >= uiValueCounts.size())
        return 0;

    return uiValueCounts[size_t (index)];
}

const std::atomic<float>* DSPKernel::getUiValueBuffer (int index) const noexcept
{
    // A count of 0 covers both out-of-range indices and entries without display values.
    if (getUiValueCount (index) == 0)
        return nullptr;

    return uiValues[size_t (index)].get();
}

uint8_t DSPKernel::getUiFlag (int index) const noexcept
{
    // uiFlags is sized together with uiValueCounts, so the same bound protects it.
    if (index < 0 || size_t (index) >= uiValueCounts.size())
        return 0;

    return uiFlags[size_t (index)].load (std::memory_order_relaxed);
}

void DSPKernel::setUiFlag (int index, uint8_t value) noexcept
{
    if (index < 0 || size_t (index) >= uiValueCounts.size())
        return;

    uiFlags[size_t (index)].store (value, std::memory_order_relaxed);
}
