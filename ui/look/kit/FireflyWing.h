#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// One of the four wings of the firefly picture: two front (upper) wings and
// two back (lower) wings, the left ones mirrored. Folding dims the wing; the
// owner narrows its bounds to fold it towards the body.
class FireflyWing : public juce::Component
{
public:
    enum Index : int32_t
    {
        frontLeft = 0,
        frontRight = 1,
        backLeft = 2,
        backRight = 3
    };

    explicit FireflyWing (int32_t index);

    bool isFront() const noexcept { return wingIndex == frontLeft || wingIndex == frontRight; }
    bool isMirrored() const noexcept { return wingIndex == frontLeft || wingIndex == backLeft; }

    // The wing's outline in a width x height area: its design scaled to the
    // area, moved right by 1.5% of the width, then mirrored for left wings.
    juce::Path outline (float width, float height) const;

    // The fill: the wing's base colour dimmed by the fold.
    juce::Colour colour() const;

    void paint (juce::Graphics& g) override;

    const int32_t wingIndex;
    // 0 open .. 1 folded; outside values count as the nearer end, non-finite
    // ones as open.
    float fold = 0.0f;
    // Front wings only: the lit colour.
    bool lit = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FireflyWing)
};
