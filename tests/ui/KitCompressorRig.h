#pragma once

#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include <vector>

// The parameters the kit's dynamics views bind to: a curve's five live
// values, thresholds in dB, ratios, levels, and display entries that keep
// fewer live values than a view reads.
namespace KitCompressorRig
{
enum Index
{
    curve = 0, // five live values: threshold, slope, knee, level, make-up gain
    threshold = 1, // -60 .. 0 dB
    ratio = 2, // 1 .. 20
    oneValueCurve = 3, // a single live value
    level = 4, // one live value
    upperThreshold = 5,
    lowerThreshold = 6,
    bandLevels = 7, // six live values: peak and bar of three bands
    firstBandParameter = 8, // per band: lower, upper threshold, lower, upper ratio
    shortBandLevels = 20, // three live values: one band and a half
    entryCount = 21
};

constexpr const char* bandNames[] = { "Low", "Mid", "High" };

inline int bandThreshold (int band, bool upper)
{
    return firstBandParameter + 4 * band + (upper ? 1 : 0);
}

inline int bandRatio (int band, bool upper)
{
    return firstBandParameter + 4 * band + 2 + (upper ? 1 : 0);
}

inline std::vector<KitRig::Entry> entries()
{
    std::vector<KitRig::Entry> table {
        KitRig::display (curve, "CompressorCurve", 5),
        KitRig::parameter (threshold, "Threshold", -60.0f, 0.0f, -30.0f, ParameterUnit::Decibels),
        KitRig::parameter (ratio, "Ratio", 1.0f, 20.0f, 4.0f),
        KitRig::display (oneValueCurve, "OneValueCurve", 1),
        KitRig::display (level, "Level", 1),
        KitRig::parameter (upperThreshold, "UpperThreshold", -60.0f, 0.0f, -20.0f, ParameterUnit::Decibels),
        KitRig::parameter (lowerThreshold, "LowerThreshold", -60.0f, 0.0f, -40.0f, ParameterUnit::Decibels),
        KitRig::display (bandLevels, "BandLevels", 6),
        KitRig::display (shortBandLevels, "ShortBandLevels", 3),
    };
    for (int band = 0; band < 3; ++band)
    {
        const std::string name = bandNames[band];
        table.push_back (KitRig::parameter (bandThreshold (band, false), name + "LowerThreshold", -60.0f, 0.0f, -50.0f, ParameterUnit::Decibels));
        table.push_back (KitRig::parameter (bandThreshold (band, true), name + "UpperThreshold", -60.0f, 0.0f, -10.0f, ParameterUnit::Decibels));
        table.push_back (KitRig::parameter (bandRatio (band, false), name + "LowerRatio", 1.0f, 20.0f, 2.0f));
        table.push_back (KitRig::parameter (bandRatio (band, true), name + "UpperRatio", 1.0f, 20.0f, 4.0f));
    }
    return table;
}

// The band parameters in design order: per band lower and upper threshold,
// then (withRatios) lower and upper ratio.
inline std::vector<Parameter*> bandExtras (KitRig::Processor& processor, bool withRatios)
{
    std::vector<Parameter*> extras;
    for (int band = 0; band < 3; ++band)
    {
        extras.push_back (processor.parameterAt (bandThreshold (band, false)));
        extras.push_back (processor.parameterAt (bandThreshold (band, true)));
        if (withRatios)
        {
            extras.push_back (processor.parameterAt (bandRatio (band, false)));
            extras.push_back (processor.parameterAt (bandRatio (band, true)));
        }
    }
    return extras;
}

inline ParameterUI* displayAt (KitRig::Processor& processor, int index)
{
    return dynamic_cast<ParameterUI*> (processor.entry (index));
}

struct Rig
{
    KitRig::Processor processor { entries() };
    juce::AudioProcessorValueTreeState& tree = processor.getParameterTree();
    DSPKernel& kernel = processor.getKernel();
};
} // namespace KitCompressorRig
