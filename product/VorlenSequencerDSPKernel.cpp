#include "VorlenSequencerDSPKernel.h"

#include "VorlenSequencerParameterList.h"
#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>

VorlenSequencerDSPKernel::VorlenSequencerDSPKernel()
{
    stateChanged[0] = true;
    stateChanged[1] = true;

    bindParameterList (std::make_unique<VorlenSequencerParameterList>());

    auto* list = getParameterList();

    for (auto* parameter : list->getAutomatable())
        setParameter (parameter->index, parameter->defaultValue, rampSamples.load());

    applyPendingParameterChanges();

    // Defaults start at rest: no ramp from 0 towards them on the first block.
    for (auto* parameter : list->getAutomatable())
        if (parameter->smoother.hasRamp())
            parameter->smoother.ramp->settle();
}

VorlenSequencerDSPKernel::~VorlenSequencerDSPKernel() = default;

float VorlenSequencerDSPKernel::randomizeValue (std::map<int, float>, int index, float value)
{
    switch (index)
    {
        case VorlenSequencerParameterList::SequencerAmount:
            return 100.0f * std::pow (randomUnit(), 0.1f);
        case VorlenSequencerParameterList::SequencerRandomness:
            return 100.0f * std::pow (randomUnit(), 5.0f);
        case VorlenSequencerParameterList::SequencerSmoothSize:
            return 1000.0f * std::pow (randomUnit(), 5.0f);
        case VorlenSequencerParameterList::DryWet:
            return 50.0f + 50.0f * randomUnit();
        default:
            return value;
    }
}

void VorlenSequencerDSPKernel::prepare()
{
    FilterDSPKernel::prepare();
}

void VorlenSequencerDSPKernel::applyParameter (int32_t, float)
{
}

void VorlenSequencerDSPKernel::process (uint64_t numSamples, int64_t startOffset, int32_t busIndex)
{
    FilterDSPKernel::process (numSamples, startOffset, busIndex);

    if (busIndex != 0 || numSamples == 0)
        return;

    for (int channel = 0; channel < channels; ++channel)
    {
        const float* input = getInputChannel (0, channel);
        float* output = getOutputChannel (0, channel);

        if (input == nullptr || output == nullptr || input == output)
            continue;

        std::copy (input + startOffset, input + startOffset + static_cast<int64_t> (numSamples), output + startOffset);
    }
}
