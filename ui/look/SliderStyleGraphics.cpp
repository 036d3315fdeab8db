/*
 * Builds the knob's style graphics as open paths to stroke. The double filter, shape and warmth
 * curves compute their points straight from the value. Waveforms take three steps:
 * parseWaveformStyle turns the style name into shape codes and a duty flag, waveformMix turns
 * those and the level into per-shape weights and a duty point, and waveform samples the weighted
 * sum at 41 points. A shape code is an index into the order cos, sin, tri, saw, sqr, which
 * shapeCodeFor, shapeValues and the weights array all share.
 */
#include "ui/look/SliderStyleGraphics.h"

#include <algorithm>
#include <cmath>

namespace SliderStyleGraphics
{
namespace
{
    constexpr int halfPointCount = 20;
    constexpr int waveformSegments = 40;

    int shapeCodeFor (const juce::String& token)
    {
        static const juce::StringArray names { "cos", "sin", "tri", "saw", "sqr" };
        return names.indexOf (token);
    }

    // Each shape's value at phase u (0 .. 1), between -1 and 1 (y grows downwards,
    // the caller scales by a negative half span).
    std::array<float, 5> shapeValues (int k, float dutyPoint)
    {
        const auto u = (float) k / (float) waveformSegments;
        const auto twoPiU = juce::MathConstants<float>::twoPi * u;

        // The triangle and saw phases are shifted so that both start at zero, as sin does: the
        // triangle peaks at a quarter period, and the saw rises to 1 at half a period and then
        // jumps to -1.
        auto triPhase = u + 0.25f;
        if (triPhase > 1.0f)
            triPhase -= 1.0f;

        auto sawPhase = u + 0.5f;
        if (sawPhase > 1.0f)
            sawPhase -= 1.0f;

        const auto atEnds = k == 0 || k == waveformSegments;
        const auto squareValue = atEnds ? 0.0f : (u > dutyPoint ? -1.0f : 1.0f);

        return { std::cos (twoPiU),
                 std::sin (twoPiU),
                 4.0f * std::min (triPhase, 1.0f - triPhase) - 1.0f,
                 2.0f * sawPhase - 1.0f,
                 squareValue };
    }
} // namespace

juce::Path doubleFilter (float v, float w, float h)
{
    // At v = 0.5 the edges sit at 36% and 64% of the width. At v = 1, x1 moves to about 54%; at v
    // = 0, x2 moves to about 46%.
    const auto x1 = 0.36f * w + std::max (v - 0.5f, 0.0f) * 0.28f * w * 1.3f;
    const auto x2 = 0.64f * w - (0.5f - std::min (v, 0.5f)) * 0.28f * w * 1.3f;
    const auto e = 0.04f * w;

    juce::Path path;
    path.startNewSubPath (x1 - e, 0.64f * h);
    path.quadraticTo (x1, 0.36f * h, x1 + e, 0.36f * h);
    path.lineTo (x2 - e, 0.36f * h);
    path.quadraticTo (x2, 0.36f * h, x2 + e, 0.64f * h);
    return path;
}

juce::Path shape (float v, float cx, float y, float w, float h)
{
    // v = 0 gives m = 10 and t = 0, a plain cosine bell spanning cx ± w/6. v = 100 gives m ≈ 1.67
    // and t ≈ 0.42: each half is squeezed toward its end and pushed out by t, so the ends stay at
    // ± w/6 and the top flattens.
    const auto m = 10.0f / (v / 100.0f * 5.0f + 1.0f);
    const auto t = (1.0f - m / 10.0f) / 2.0f;

    juce::Path path;
    for (int j = -halfPointCount; j <= halfPointCount; ++j)
    {
        const auto fraction = (float) j / 40.0f * m / 10.0f;
        const auto px = cx + w * (j < 0 ? fraction - t : fraction + t) / 3.0f;
        const auto py = y + 0.6f * h - (std::cos (juce::MathConstants<float>::twoPi * (float) j / 40.0f) + 1.0f) * 0.125f * h;

        if (j == -halfPointCount)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
    }
    return path;
}

juce::Path warmth (float v, float cx, float cy, float w, float h)
{
    // The 0.01 keeps tanh(drive) above zero at v = 0; dividing by it pins the curve's ends at ±
    // 0.15 h for every drive.
    const auto drive = v / 100.0f * 5.0f + 0.01f;
    const auto fullScale = std::tanh (drive);

    juce::Path path;
    for (int j = -halfPointCount; j <= halfPointCount; ++j)
    {
        const auto position = (float) j / (float) halfPointCount;
        const auto px = cx + 0.15f * w * position;
        const auto py = cy - std::tanh (drive * position) / fullScale * 0.15f * h;

        if (j == -halfPointCount)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
    }
    return path;
}

WaveformStyle parseWaveformStyle (const std::string& styleName)
{
    juce::StringArray tokens;
    // Tokens split on "|"; the first token (the style's prefix) is skipped, unknown names are
    // dropped and a repeated name adds its code twice. "waveform|sin|sqr|duty" gives codes 1 and 4
    // with duty set.
    tokens.addTokens (juce::String (styleName), "|", "\"");

    WaveformStyle style;
    for (int i = 1; i < tokens.size(); ++i)
    {
        const auto token = tokens[i].unquoted();
        if (token == "duty")
            style.duty = true;
        else if (const auto code = shapeCodeFor (token); code >= 0)
            style.shapeCodes.push_back (code);
    }
    return style;
}

WaveformMix waveformMix (const std::vector<int>& shapeCodes, float level, bool duty)
{
    WaveformMix mix;
    const auto n = (int) shapeCodes.size();
    if (n == 0)
        return mix;

    if (duty)
    {
        // With duty set, the last 1/(n+1) of the range moves the duty point from 0.5 down to 0.15,
        // and the rest is stretched to 0..1. With n = 2 and level 1, the point is 0.15 and the mix
        // stays on the last shape.
        const auto m = (float) n / (float) (n + 1);
        mix.dutyPoint = 0.5f - (std::clamp (level, m, 1.0f) - m) / (1.0f - m) * 0.35f;
        level = std::clamp (level / m, 0.0f, 1.0f);
    }

    const auto o = (float) (n - 1);
    for (int i = 0; i < n; ++i)
    {
        const auto code = shapeCodes[(size_t) i];
        if (code < 0 || code >= (int) mix.weights.size())
            continue;

        // A single shape has nothing to fade into: it is the whole waveform.
        if (n == 1)
        {
            mix.weights[(size_t) code] = 1.0f;
            continue;
        }

        // Shape i peaks at level i/(n-1) and fades linearly to zero at its neighbours. With n = 3
        // and level 0.25, the weights are 0.5, 0.5 and 0. A repeated code keeps the weight of its
        // last position.
        const auto offset = level - (float) i / o;
        const auto fadeOut = 1.0f - std::min (offset * o, 1.0f);
        const auto fadeIn = std::min ((offset + 1.0f / o) * o, 1.0f);
        mix.weights[(size_t) code] = std::max (0.0f, std::min (fadeOut, fadeIn));
    }
    return mix;
}

juce::Path waveform (const WaveformMix& mix, float w, float h)
{
    const auto centre = 0.5f * h;
    // The span is negative because y grows downwards, so +1 is drawn above the centre. The period
    // spans 34% to 66% of the width.
    const auto halfSpan = -0.16f * h;

    juce::Path path;
    for (int k = 0; k <= waveformSegments; ++k)
    {
        const auto values = shapeValues (k, mix.dutyPoint);
        auto py = 0.0f;
        for (size_t shapeIndex = 0; shapeIndex < values.size(); ++shapeIndex)
            py += mix.weights[shapeIndex] * (centre + halfSpan * values[shapeIndex]);

        const auto px = 0.34f * w + (float) k * 0.32f * w / (float) waveformSegments;
        if (k == 0)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
    }
    return path;
}
} // namespace SliderStyleGraphics
