#pragma once

#include "ui/look/kit/Grain.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <optional>
#include <vector>

// The granulizer's grains in perspective, each a streak flying into (or out
// of) the depth, fading with distance and swelling with its envelope. It
// repaints 30 times a second; its owner fills the grains.
class GrainsComponent : public juce::AnimatedAppComponent
{
public:
    // How one grain is drawn.
    struct Streak
    {
        juce::Point<float> from;
        juce::Point<float> to;
        juce::Colour colour;
        float thickness = 0.0f;
    };

    GrainsComponent();

    void update() override {}
    void paint (juce::Graphics& g) override;

    // The grain as drawn in a view of this size; nothing for a grain that
    // cannot be drawn (an unknown colour, values that are not numbers, a
    // streak wholly at or behind the eye).
    std::optional<Streak> streakOf (const Grain& grain) const;

    // The grain's envelope over its life: a raised-cosine rise and fall,
    // 1 in between.
    static float envelopeOf (const Grain& grain);

    std::vector<Grain> grains;
    std::array<juce::Colour, 4> grainColours { juce::Colour (0xffff6759), juce::Colour (0xff54bd61), juce::Colour (0xffffcc00), juce::Colour (0xff00b8f8) };
};
