/*
 * Draws the wave at the current table position and, in 3D mode, a stack of waves across the table,
 * and turns presses into writes of two parameters. Paint builds stackPath and wavePath lazily
 * through addWave, which blends linearly between the two stored waves nearest a position;
 * dropPaths, called by resized, empties both so the next paint rebuilds them. A press points the
 * edit at the state and begins it, press and drag write both parameters from the mouse, and
 * release or destruction ends the edit.
 */
#include "ui/look/kit/WavetableWindow.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

namespace
{
// Samples further out than this lie well outside the view in either mode;
// holding them here keeps the path's numbers tame.
constexpr float sampleLimit = 4.0f;

// Non-finite positions count as 0; others are held to 0 .. 1.
float tablePositionOf (float value)
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}
} // namespace

WavetableWindow::WavetableWindow() = default;

WavetableWindow::~WavetableWindow()
{
    // Closes the edit of a press still in progress when the view goes away.
    edit.end();
}

uint64_t WavetableWindow::wavesInTable() const noexcept
{
    // Integer division drops a trailing partial wave: 1000 samples of 400 hold 2 waves.
    if (table.values == nullptr || table.count <= 0 || samplesPerWave == 0)
        return 0;
    return static_cast<uint64_t> (table.count) / samplesPerWave;
}

void WavetableWindow::addWave (juce::Path& path, float tablePosition) const
{
    const auto n = waveCount;
    const auto s = samplesPerWave;
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // With waveCount at most wavesInTable, both blended waves' samples lie inside the table.
    if (n == 0 || s == 0 || n > wavesInTable())
        return;

    const auto x = tablePositionOf (tablePosition);
    // With 3 waves and position 0.75: scaled 1.5, lower 1, upper 2, blend 0.5; at position 1 both
    // are wave 2 and blend is 0.
    const auto scaledPosition = static_cast<float> (n - 1) * x;
    const auto lower = std::min (static_cast<uint64_t> (std::floor (scaledPosition)), n - 1);
    const auto upper = std::min (static_cast<uint64_t> (std::ceil (scaledPosition)), n - 1);
    const auto blend = scaledPosition - static_cast<float> (lower);

    const auto shown = static_cast<float> (std::max<uint64_t> (wavesShown, 1));
    // In 3D the centre moves from (shown + 1) / (shown + 2) of the height at position 0 to 1 /
    // (shown + 2) at position 1: with 2 shown, from 0.75 to 0.25 with gain 0.19. Flat mode centres
    // at 0.5 with gain 0.45; a single wave sits at depth 0.5.
    const auto depth = n == 1 ? 0.5f : 1.0f - x;
    const auto centre = threeD ? (shown * depth + 1.0f) / (shown + 2.0f) : 0.5f;
    const auto gain = threeD ? 0.38f / shown : 0.45f;

    for (uint64_t i = 0; i < s; ++i)
    {
        const auto a = table.at (static_cast<int> (lower * s + i));
        const auto b = table.at (static_cast<int> (upper * s + i));
        const auto v = juce::jlimit (-sampleLimit, sampleLimit, (1.0f - blend) * a + blend * b);
        // Sample i lands at i / s of the width, so the last one stops a step short of the right
        // edge.
        const juce::Point<float> point (static_cast<float> (i) / static_cast<float> (s) * width, (centre - gain * v) * height);
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

void WavetableWindow::dropPaths()
{
    stackPath.clear();
    wavePath.clear();
}

void WavetableWindow::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto lineWidth = scaledLineWidth();
    if (threeD)
    {
        if (stackPath.isEmpty())
        {
            const auto shown = std::max<uint64_t> (wavesShown, 1);
            // Positions spread evenly: 3 shown waves sit at 0, 0.5 and 1.
            for (uint64_t k = 0; k < shown; ++k)
                addWave (stackPath, shown == 1 ? 0.0f : static_cast<float> (k) / static_cast<float> (shown - 1));
        }
        g.setColour (colour);
        g.strokePath (stackPath, juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // A new position shows only after dropPaths empties the cached wave.
    if (wavePath.isEmpty())
        addWave (wavePath, position);
    g.setColour (UIColours::white);
    g.strokePath (wavePath, juce::PathStrokeType (1.5f * lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.drawRect (getLocalBounds().toFloat(), lineWidth / 2.0f);
}

void WavetableWindow::resized()
{
    dropPaths();
}

void WavetableWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    // The state is handed over on every press, so one set after construction still takes effect.
    edit.setState (state);
    edit.begin();
    writeFromMouse (event);
}

void WavetableWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    writeFromMouse (event);
}

void WavetableWindow::mouseUp (const juce::MouseEvent&)
{
    edit.end();
}

void WavetableWindow::writeFromMouse (const juce::MouseEvent& event)
{
    const auto at = event.getPosition();
    if (getHeight() > 0)
        edit.write (verticalHostParameter, (1.0f - static_cast<float> (at.y) / static_cast<float> (getHeight())) * 100.0f);
    if (getWidth() > 0)
        edit.write (horizontalHostParameter, static_cast<float> (at.x) * 200.0f / static_cast<float> (getWidth()) - 100.0f);
}
