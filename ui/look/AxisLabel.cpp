#include "ui/look/AxisLabel.h"

#include <locale>
#include <sstream>

AxisLabel AxisLabel::fromPosition (float position, const juce::String& suffix, float scale, bool)
{
    // A stream's general format: at most six significant digits and no
    // trailing zeros, independent of the user's locale.
    std::ostringstream number;
    number.imbue (std::locale::classic());
    number << static_cast<double> (position * scale);
    return { position, juce::String (number.str()) + suffix, position == 1.0f ? 1 : 0, 0.4f };
}
