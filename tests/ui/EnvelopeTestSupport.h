#pragma once

#include "KitRig.h"

#include <vector>

// Shared by the envelope container's tests and its contact sheet: an
// amplitude envelope's parameters (three times in milliseconds, a sustain
// level), a velocity amount, one more extra without "Velocity" in its name,
// and a display entry.
namespace EnvelopeTestSupport
{
enum Index
{
    attackIndex,
    decayIndex,
    sustainIndex,
    releaseIndex,
    velocityIndex,
    curveIndex,
    meterIndex
};

inline std::vector<KitRig::Entry> envelopeTable()
{
    return { KitRig::parameter (attackIndex, "AmpAttack", 0.0f, 1000.0f, 250.0f, ParameterUnit::Milliseconds),
             KitRig::parameter (decayIndex, "AmpDecay", 0.0f, 1000.0f, 500.0f, ParameterUnit::Milliseconds),
             KitRig::parameter (sustainIndex, "AmpSustain", 0.0f, 1.0f, 0.5f),
             KitRig::parameter (releaseIndex, "AmpRelease", 0.0f, 1000.0f, 750.0f, ParameterUnit::Milliseconds),
             KitRig::parameter (velocityIndex, "AmpVelocityAmount", 0.0f, 1.0f, 0.0f),
             KitRig::parameter (curveIndex, "AmpCurve", 0.0f, 1.0f, 0.0f),
             KitRig::display (meterIndex, "AmpMeter", 1) };
}

// The parameters after the attack, up to and including last.
inline std::vector<Parameter*> extrasUpTo (KitRig::Processor& processor, int last)
{
    std::vector<Parameter*> extras;
    for (int index = decayIndex; index <= last; ++index)
        extras.push_back (processor.parameterAt (index));
    return extras;
}
} // namespace EnvelopeTestSupport
