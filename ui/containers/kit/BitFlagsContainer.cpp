/*
 * Shows and flips one bit of a flags parameter whose plain value holds an integer. refreshDisplay
 * takes a value from the follower only when one arrived, and sets isOn from the masked bit. toggle
 * reads the current value, sets or clears that bit alone, writes the whole word back in one edit
 * and then shows the result.
 */
#include "ui/containers/kit/BitFlagsContainer.h"

#include <cmath>

namespace
{
// The flagBits of a plain value; nothing when it is no whole number an int holds.
bool flagsOf (float plainValue, long& flagBits)
{
    // 2e9 stays under 2^31, so the rounded value fits even a 32-bit long; NaN and infinities are
    // refused.
    if (! std::isfinite (plainValue) || std::abs (plainValue) > 2.0e9f)
        return false;
    flagBits = std::lround (plainValue);
    return true;
}
} // namespace

BitFlagsContainer::BitFlagsContainer (Parameter* flagsParameter, std::string containerName, std::vector<std::string> labels, int mask)
    : OnOffContainer (flagsParameter, std::move (containerName), std::move (labels))
    , bitMask (mask)
{
}

void BitFlagsContainer::refreshDisplay()
{
    float value = 0.0f;
    if (follower.take (value))
        showFlags (value);
}

void BitFlagsContainer::showFlags (float plainValue)
{
    long flagBits = 0;
    // An unreadable value keeps the previous isOn, and the button is still set to show it.
    if (flagsOf (plainValue, flagBits))
        isOn = (flagBits & bitMask) != 0;
    getButton().setToggleState (isOn, juce::dontSendNotification);
}

void BitFlagsContainer::toggle()
{
    auto* host = follower.getHostParameter();
    long flagBits = 0;
    // With no host parameter or an unreadable value, the button is set back to the last known
    // state and nothing is written.
    if (host == nullptr || ! flagsOf (std::trunc (follower.currentValue()), flagBits))
    {
        getButton().setToggleState (isOn, juce::dontSendNotification);
        return;
    }

    // With mask 4 and flags 5, a set bit gives 5 & ~4 = 1; flags 1 with the bit clear gives 1 | 4
    // = 5.
    flagBits = isOn ? (flagBits & ~static_cast<long> (bitMask)) : (flagBits | bitMask);
    edit.writeOnce (host, static_cast<float> (flagBits));
    showFlags (follower.currentValue());
}
