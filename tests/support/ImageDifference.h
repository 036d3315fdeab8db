#pragma once

#include <juce_graphics/juce_graphics.h>

// How far a drawn image is from its reference, pixel by pixel. A pixel
// counts as changed when any of its four channels moved by more than the
// tolerance; below that lies the rounding that different builds of the
// same drawing may do.
class ImageDifference
{
public:
    ImageDifference (const juce::Image& drawn, const juce::Image& reference, int channelTolerance);

    bool sizesMatch() const noexcept { return sameSize; }
    int getChangedPixels() const noexcept { return changedPixels; }
    // The changed pixels' share of the image: 1 when the sizes differ.
    double getChangedShare() const noexcept;
    int getLargestChannelChange() const noexcept { return largestChange; }
    juce::Rectangle<int> getChangedArea() const noexcept { return changedArea; }

    // The drawn image faded to a quarter, with every changed pixel in
    // magenta, brighter the larger its change. Invalid when the sizes differ.
    juce::Image createPicture() const;

private:
    void compare();

    juce::Image drawn, reference;
    int tolerance;
    bool sameSize;
    int changedPixels = 0;
    int largestChange = 0;
    juce::Rectangle<int> changedArea;
};
