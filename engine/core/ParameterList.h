#pragma once

#include "Parameter.h"
#include "ParameterUI.h"
#include "SyncRateParameter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ParameterBufferList;

// Every value a kernel keeps, by index, plus the automatable subset in
// creation order (the host's parameter order). A subclass sizes the list and
// adds its entries in its constructor; nothing is added or removed later.
class ParameterList
{
public:
    virtual ~ParameterList();

    // Indices of parameters that the editor presents as linked to others.
    virtual std::vector<int> getLinkedIndices() const = 0;
    // Indices that randomising leaves alone.
    virtual std::vector<int> getRandomizeExcludedIndices() const { return {}; }
    virtual bool isValid() const { return true; }

    // Builds a Parameter from spec at index and appends it to the automatable
    // entries. Throws std::logic_error for an id containing ':' or already
    // used, or an index already filled; std::out_of_range for an index
    // outside the list.
    Parameter* addParameter (int index, const std::string& id, const ParameterSpec& spec, float defaultValue);
    // The same for a rate-table parameter; rates must outlive the list.
    SyncRateParameter* addSyncRateParameter (int index, const std::string& id, const ParameterSpec& spec, float defaultValue, const SyncRateParameter::RateTable* rates);
    // A display-only entry with valueCount UI values (at least one); not a
    // host parameter.
    ParameterUI* addUIParameter (int index, const std::string& id, int32_t valueCount = 1);

    // Writes this block's per-sample values of every ramped parameter
    // (numSamples <= workBufferSize) and publishes them in bufferList.
    // Audio thread; allocates nothing while bufferList has room for the
    // list's indices.
    void renderRamps (uint64_t numSamples, ParameterBufferList& bufferList);

    int size() const noexcept { return int (byIndex.size()); }
    // The entry at index, or null for an index outside the list or unfilled.
    ParameterBase* getEntry (int index) const noexcept;
    // The automatable entry at index, or null (display entries, bad index).
    Parameter* getParameter (int index) const noexcept;
    // The first automatable entry with that id, or null.
    Parameter* findParameter (const std::string& id) const noexcept;
    const std::vector<Parameter*>& getAutomatable() const noexcept { return automatable; }
    // The automatable entries that have a ramp, in creation order. Whether a
    // parameter ramps is fixed at construction, so per-block work walks
    // this shorter list instead of every entry.
    const std::vector<Parameter*>& getRamped() const noexcept { return ramped; }
    // True when every index holds an entry.
    bool isComplete() const noexcept;

    // Default smoothing length in samples, set by the processor at prepare.
    uint64_t rampSamples = 0;

protected:
    // Sizes the list before entries are added; every slot starts empty.
    void setSize (int count);

private:
    template <typename Entry>
    Entry* store (std::unique_ptr<Entry> entry);
    void checkId (int index, const std::string& id) const;
    void addAutomatable (Parameter* parameter);
    // Fills the ramp's buffer for this block; true when it was rewritten.
    static bool renderRamp (ParameterRamp& ramp, int numSamples);

    std::vector<std::unique_ptr<ParameterBase>> byIndex;
    std::vector<Parameter*> automatable;
    std::vector<Parameter*> ramped;

    // What renderRamps needs of each ramped parameter, side by side.
    struct RampSlot
    {
        ParameterRamp* ramp;
        int index;
    };

    std::vector<RampSlot> rampSlots;
};
