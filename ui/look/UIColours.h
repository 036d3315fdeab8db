#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette (ARGB). Two further literals, a yellow (0xffffcc00)
// and a dark grey (0xff555555), are written where they are used.
namespace UIColours
{
inline const juce::Colour background { 0xff1d1d1d };
inline const juce::Colour accent { 0xff00b8f8 };
inline const juce::Colour light { 0xffeee2df };
inline const juce::Colour grey { 0xff808080 };
inline const juce::Colour white { 0xffffffff };
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour red { 0xffff6759 };
inline const juce::Colour orange { 0xffffa600 };
inline const juce::Colour green { 0xff54bd61 };
inline const juce::Colour purple { 0xff977be4 };
} // namespace UIColours
