/*
 * Reduces one channel's samples to pointCount points across the visible range and draws them as a
 * path. computeMinMax places the points over the range. When fewer than two samples fall between
 * points, it interpolates one value per point and the result is a single line. Otherwise it takes
 * each point's window maximum and minimum, forming an outline that runs forward along the maxima
 * and back along the minima. When pathDirty is set, paint calls rebuildPath to turn these arrays
 * into the path. paint draws the path grey, then again with an accent gradient clipped to the
 * marker region. samples points into a buffer the waveform does not own.
 */
#include "ui/look/kit/SampleWaveform.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const juce::Colour waveformGrey { 0xff555555 };

// The engine's vector operations take int lengths.
bool fitsVectorLength (uint64_t n)
{
    return n <= static_cast<uint64_t> (std::numeric_limits<int>::max());
}
} // namespace

SampleWaveform::SampleWaveform()
    : positions (pointCount, 0.0f)
    , maxima (pointCount, 0.0f)
    , minima (pointCount, 0.0f)
{
    setInterceptsMouseClicks (false, false);
    path.setUsingNonZeroWinding (true);
}

void SampleWaveform::setSamples (const float* channel, uint64_t count)
{
    samples = channel;
    // A null channel forces a count of 0, so hasPicture fails and the path stays empty.
    sampleCount = channel != nullptr ? count : 0;
    computeMinMax();
    needsRepaint = true;
    pathDirty = true;
}

std::pair<float, float> SampleWaveform::visibleRange() const noexcept
{
    // A range from outside (not from the zoom gesture) may be anything:
    // only the part inside the sample is read and drawn.
    const auto start = std::isfinite (rangeStart) ? juce::jlimit (0.0f, 1.0f, rangeStart) : 0.0f;
    // end is kept at or above start, and a non-finite end takes the rest of the sample. For
    // example, 0.8..0.5 becomes the empty range 0.8..0.8.
    const auto end = std::isfinite (rangeEnd) ? juce::jlimit (start, 1.0f, rangeEnd) : 1.0f;
    return { start, end };
}

bool SampleWaveform::hasPicture() const noexcept
{
    // The size checks protect the raw array writes in computeMinMax and computeExtremes.
    return samples != nullptr && sampleCount > 0 && pointCount > 0 && fitsVectorLength (sampleCount)
           && positions.size() >= pointCount && maxima.size() >= pointCount && minima.size() >= pointCount;
}

void SampleWaveform::computeMinMax()
{
    if (! hasPicture())
        return;

    const auto [start, end] = visibleRange();
    const auto count = static_cast<float> (sampleCount);
    // For example, 48000 samples, a range of 0.25..0.75 and 1000 points give 24 samples per point.
    // vectorSlope then receives start 12000 and step 24 forward, or start 36000 and step -24 when
    // reversed.
    const auto perPoint = (end - start) * count / static_cast<float> (pointCount);
    const auto n = static_cast<int> (pointCount);

    if (reversed)
        vectorSlope (positions.data(), n, count * (1.0f - start), -perPoint);
    else
        vectorSlope (positions.data(), n, count * start, perPoint);

    // Zoomed in to 500 samples over 1000 points, perPoint is 0.5. The values read at the positions
    // go into maxima only.
    if (perPoint < 2.0f)
    {
        singleLine = true;
        interpolateTable (positions.data(), samples, static_cast<int> (sampleCount), maxima.data(), n);
        return;
    }

    singleLine = false;
    // The window length is truncated to whole samples, so 24.7 becomes 24.
    computeExtremes (static_cast<uint64_t> (perPoint));
}

void SampleWaveform::computeExtremes (uint64_t windowLength)
{
    // Every window lies inside the samples. Forward, a point's window runs
    // from its position towards the next point; reversed, the positions run
    // down, so the window ends at the position instead (the first point sits
    // at the very end of the sample).
    const auto length = std::min (windowLength, sampleCount);
    // lastStart keeps every window inside the buffer: start + length never passes sampleCount.
    const auto lastStart = static_cast<double> (sampleCount - length);
    for (uint64_t i = 0; i < pointCount; ++i)
    {
        auto first = std::floor (static_cast<double> (positions[i]));
        if (reversed)
            first -= static_cast<double> (length);
        // A position below 0 or beyond lastStart clamps to the nearest valid window start.
        const auto start = static_cast<uint64_t> (juce::jlimit (0.0, lastStart, first));
        vectorMax (samples + start, static_cast<int> (length), &maxima[i]);
        vectorMin (samples + start, static_cast<int> (length), &minima[i]);
    }
}

void SampleWaveform::rebuildPath()
{
    path.clear();
    if (! hasPicture())
        return;

    const auto width = static_cast<float> (getWidth());
    const auto centre = static_cast<float> (getHeight()) / 2.0f;
    // With amplitude 1, the values ±1 reach the top and bottom edges. A non-finite amplitude
    // counts as 1.
    const auto scale = centre * (std::isfinite (amplitude) ? amplitude : 1.0f);
    const auto [start, end] = visibleRange();
    const auto left = width * start;
    // For example, width 800, range 0..0.5 and 1000 points give a step of 0.4 pixels, so the path
    // spans x 0..400.
    const auto step = (end - start) * width / static_cast<float> (pointCount);

    path.startNewSubPath (left, centre - scale * maxima[0]);
    for (uint64_t i = 1; i < pointCount; ++i)
        path.lineTo (static_cast<float> (i) * step + left, centre - scale * maxima[i]);
    if (singleLine)
        return;
    // Returning along the minima in reverse order closes the outline into one fillable shape.
    for (auto i = pointCount; i-- > 0;)
        path.lineTo (static_cast<float> (i) * step + left, centre - scale * minima[i]);
    path.closeSubPath();
}

void SampleWaveform::drawPicture (juce::Graphics& g, float lineWidth) const
{
    // A single line is only stroked. Filling it would shade the area between the line and its end
    // points.
    if (! singleLine)
        g.fillPath (path);
    g.strokePath (path, juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SampleWaveform::paint (juce::Graphics& g)
{
    // Rebuilding waits for paint, so several changes before one paint cost only one rebuild.
    if (pathDirty)
    {
        pathDirty = false;
        rebuildPath();
    }
    // Without samples there is no picture: an empty view, not a flat line
    // that would pass for silence.
    if (path.isEmpty())
        return;

    const auto lineWidth = scaledLineWidth();
    g.setColour (waveformGrey);
    drawPicture (g, lineWidth);

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto centre = height / 2.0f;
    // A non-finite markerEnd, or one before markerStart, gives a clip of zero width, so nothing is
    // highlighted.
    const auto from = std::isfinite (markerStart) ? markerStart : 0.0f;
    const auto to = std::isfinite (markerEnd) ? markerEnd : from;
    // For example, width 800 with markers 0.25..0.5 limits the second drawing to x 200..400.
    g.reduceClipRegion (static_cast<int> (width * from), 0, static_cast<int> (width * std::max (to - from, 0.0f)), getHeight());

    // The gradient is accent at 20% of the height above and below the centre, and light at the
    // centre.
    juce::ColourGradient gradient (UIColours::accent, 0.0f, centre - 0.2f * height, UIColours::accent, 0.0f, centre + 0.2f * height, false);
    gradient.addColour (0.5, UIColours::light);
    g.setGradientFill (gradient);
    drawPicture (g, lineWidth);
}

void SampleWaveform::resized()
{
    // Path coordinates depend on the size, so a resize forces a rebuild.
    pathDirty = true;
    repaint();
}
