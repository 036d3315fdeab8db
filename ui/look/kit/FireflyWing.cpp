/*
 * Builds and paints one firefly wing. The two design outlines are made once in a 1000-unit box and
 * shared. outline() copies one of them, fits it to the component's size, shifts it right and
 * mirrors it for left wings. colour() picks a base colour from front or back and lit, then dims it
 * by the fold. paint() fills that outline with that colour, so a change to fold or lit shows only
 * after a repaint.
 */
#include "ui/look/kit/FireflyWing.h"

#include <cmath>

namespace
{
// The outlines are drawn in a 1000 x 1000 box.
constexpr float designSize = 1000.0f;
constexpr float shiftRight = 0.015f;

constexpr juce::uint32 frontLitColour = 0xff54bd61;
constexpr juce::uint32 frontColour = 0xff00b8f8;
constexpr juce::uint32 backColour = 0xffffffff;

juce::Path frontWing()
{
    juce::Path path;
    path.startNewSubPath (0.0f, 410.6f);
    path.cubicTo (0.0f, 398.2f, 8.1f, 387.3f, 19.9f, 383.8f);
    path.cubicTo (117.5f, 354.4f, 543.5f, 226.5f, 624.5f, 211.7f);
    path.cubicTo (676.9f, 202.1f, 758.4f, 204.4f, 793.2f, 211.7f);
    path.cubicTo (839.3f, 221.4f, 880.7f, 247.3f, 911.1f, 271.5f);
    path.cubicTo (940.1f, 294.6f, 935.8f, 339.8f, 903.2f, 357.4f);
    path.cubicTo (832.4f, 395.5f, 703.0f, 455.4f, 532.5f, 492.8f);
    path.cubicTo (325.4f, 538.3f, 117.7f, 497.8f, 36.1f, 477.7f);
    path.cubicTo (14.9f, 472.5f, 0.0f, 453.5f, 0.0f, 431.6f);
    path.lineTo (0.0f, 410.6f);
    path.closeSubPath();
    return path;
}

juce::Path backWing()
{
    juce::Path path;
    path.startNewSubPath (3.2f, 547.2f);
    path.cubicTo (1.6f, 531.4f, 16.0f, 518.6f, 31.5f, 522.0f);
    path.cubicTo (55.6f, 527.3f, 114.9f, 539.1f, 154.7f, 546.9f);
    path.cubicTo (180.6f, 552.0f, 206.7f, 555.6f, 233.1f, 557.5f);
    path.lineTo (591.3f, 584.3f);
    path.cubicTo (649.8f, 588.7f, 706.3f, 607.8f, 755.4f, 639.9f);
    path.cubicTo (801.0f, 669.7f, 790.7f, 739.2f, 738.4f, 754.5f);
    path.cubicTo (676.4f, 772.6f, 606.7f, 789.7f, 564.8f, 789.7f);
    path.cubicTo (476.2f, 789.7f, 218.8f, 806.4f, 129.2f, 778.2f);
    path.cubicTo (39.6f, 750.0f, 13.5f, 651.5f, 13.5f, 651.5f);
    path.lineTo (3.2f, 547.2f);
    path.closeSubPath();
    return path;
}

// Each outline is built on the first call and kept for the life of the program; callers get a
// reference, so they must copy it before transforming it.
const juce::Path& designOutline (bool front)
{
    static const juce::Path frontDesign = frontWing();
    static const juce::Path backDesign = backWing();
    return front ? frontDesign : backDesign;
}

float clampedFold (float fold)
{
    // The finiteness test comes first because jlimit would pass a NaN through unchanged to the
    // cosine in colour().
    return std::isfinite (fold) ? juce::jlimit (0.0f, 1.0f, fold) : 0.0f;
}
} // namespace

FireflyWing::FireflyWing (int32_t index)
    : wingIndex (index)
{
}

juce::Path FireflyWing::outline (float width, float height) const
{
    // Scaling comes first and the shift after it, so the shift is in target pixels. The mirror
    // then maps x to width - x: with width 200, a design x of 0 lands at 3, or at 197 when
    // mirrored.
    auto placement = juce::AffineTransform::scale (width / designSize, height / designSize).translated (shiftRight * width, 0.0f);
    if (isMirrored())
        placement = placement.scaled (-1.0f, 1.0f).translated (width, 0.0f);

    // auto makes a copy of the shared design, so applyTransform never changes it.
    auto path = designOutline (isFront());
    path.applyTransform (placement);
    return path;
}

juce::Colour FireflyWing::colour() const
{
    const juce::Colour base (isFront() ? (lit ? frontLitColour : frontColour) : backColour);
    // 1 when open, about 0.685 when folded.
    const auto brightness = 1.0f / (2.0f - std::cos (std::sqrt (clampedFold (fold))));
    // Each channel is scaled and truncated. For example, fold 0.25 gives sqrt 0.5, cosine 0.878
    // and brightness 0.891, so a channel of 200 becomes 178. Alpha is kept.
    const auto dim = [brightness] (juce::uint8 channel)
    { return static_cast<juce::uint8> (static_cast<float> (channel) * brightness); };
    return juce::Colour (dim (base.getRed()), dim (base.getGreen()), dim (base.getBlue()), base.getAlpha());
}

void FireflyWing::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    g.setColour (colour());
    g.fillPath (outline (static_cast<float> (getWidth()), static_cast<float> (getHeight())));
}
