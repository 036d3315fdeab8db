/*
 * Reads up to four engine values on each timer tick through the kernel found for the state tree.
 * Two are wing folds, clamped to 0..1, and two are frequencies shown in the corner labels as note,
 * deviation and hertz. refreshDisplay rewrites a label only when its reading changes, and repaints
 * only when a fold or the lit flag changes. paint then hands fold and lit to the four wings and
 * places them, because the wing bounds depend on the folds.
 */
#include "ui/containers/kit/FireflyViewContainer.h"

#include "ui/containers/KernelAccess.h"
#include "ui/look/UIFonts.h"

#include "DSPKernel.h"
#include "ParameterUI.h"
#include "VectorPrimitives.h"

#include <cmath>
#include <cstdio>

namespace
{
// The label colours are fixed and do not follow the accent.
constexpr juce::uint32 leftTextColour = 0xff54bd61;
constexpr juce::uint32 rightTextColour = 0xff00b8f8;
// Label height as a share of the surrounding window's height, and the text
// height as a share of the label's: three lines fill it.
constexpr float labelShare = 0.18f;
// With three lines of 0.3 each, the text fills 0.9 of the label: a window 500 high gives labels 90
// high and text 27 high.
constexpr float fontShare = 0.3f;

float clampedFold (float fold)
{
    // NaN and infinities read as 0, and other values are clamped, so 1.7 becomes 1.
    return std::isfinite (fold) ? juce::jlimit (0.0f, 1.0f, fold) : 0.0f;
}

bool sameReading (float a, float b)
{
    // NaN counts as equal to NaN, so a value stuck at NaN does not rewrite its label on every
    // tick.
    return a == b || (std::isnan (a) && std::isnan (b));
}

std::unique_ptr<juce::Label> makeLabel (juce::uint32 colour, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label>();
    label->setColour (juce::Label::textColourId, juce::Colour (colour));
    label->setJustificationType (justification);
    label->setInterceptsMouseClicks (false, false);
    return label;
}

// From its smaller end, whichever order the two ends come in.
juce::Rectangle<int> span (int from, int to, int height)
{
    // span(120, 99, h) gives x 99 and width 21.
    return { std::min (from, to), 0, std::abs (to - from), height };
}

// The height the labels are sized against: the window's (the parent's),
// else the screen's, else the container's own.
int surroundingHeight (const juce::Component& component)
{
    if (auto* parent = component.getParentComponent())
        return parent->getHeight();
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->totalArea.getHeight();
    return component.getHeight();
}
} // namespace

FireflyViewContainer::FireflyViewContainer (ParameterUI* display, std::string containerName)
    : UIContainer (display, std::move (containerName))
    , leftLabel (makeLabel (leftTextColour, juce::Justification::left))
    , rightLabel (makeLabel (rightTextColour, juce::Justification::right))
    , labels { leftLabel.get(), rightLabel.get() }
    , font (getEmbeddedFont())
{
    addAndMakeVisible (*leftLabel);
    addAndMakeVisible (*rightLabel);
    // Slot i holds the wing built with index i, which placeWings relies on when it looks wings up
    // by FireflyWing::frontLeft and the others.
    for (int32_t index = 0; index < static_cast<int32_t> (wings.size()); ++index)
    {
        auto& wing = wings[static_cast<size_t> (index)];
        wing = std::make_unique<FireflyWing> (index);
        addAndMakeVisible (*wing);
    }
    needsTimerRefresh = true;
}

FireflyViewContainer::~FireflyViewContainer()
{
    for (auto& wing : wings)
        wing.reset();
    leftLabel.reset();
    rightLabel.reset();
}

void FireflyViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Only the kernel is kept. Without one, both refreshes do nothing and the view stays as it is.
    kernel = kernelOf (state);
}

const std::atomic<float>* FireflyViewContainer::liveValues (int needed) const
{
    // The kernel keeps as many values as the display entry declares; a
    // shorter buffer than this view reads is never read past its end.
    if (kernel == nullptr || parameter == nullptr || kernel->getUiValueCount (parameter->index) < needed)
        return nullptr;
    return kernel->getUiValueBuffer (parameter->index);
}

void FireflyViewContainer::refreshDisplay()
{
    // The folds are read even when the frequencies are missing; lit is compared with its value at
    // the last repaint.
    refreshFrequencies();
    const auto foldsChanged = refreshFolds();
    if (lit != lastLit || foldsChanged)
    {
        lastLit = lit;
        repaint();
    }
}

void FireflyViewContainer::refreshFrequencies()
{
    // All four values are needed here: with only the folds, the labels keep whatever they had,
    // which is empty at start.
    const auto* values = liveValues (allValues);
    if (values == nullptr)
        return;

    for (size_t i = 0; i < labels.size(); ++i)
    {
        // The frequencies follow the folds: left in slot 2, right in slot 3.
        const auto frequency = values[foldValues + static_cast<int> (i)].load (std::memory_order_relaxed);
        if (sameReading (frequency, lastFrequencies[i]))
            continue;
        lastFrequencies[i] = frequency;
        labels[i]->setText (frequencyText (frequency), juce::dontSendNotification);
    }
}

bool FireflyViewContainer::refreshFolds()
{
    const auto* values = liveValues (foldValues);
    if (values == nullptr)
        return false;

    const auto front = clampedFold (values[0].load (std::memory_order_relaxed));
    const auto back = clampedFold (values[1].load (std::memory_order_relaxed));
    // An exact comparison is enough, because both readings are already clamped and finite.
    if (front == frontFold && back == backFold)
        return false;
    frontFold = front;
    backFold = back;
    return true;
}

juce::String FireflyViewContainer::noteName (long note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // A remainder in 0 .. 11 also for notes far below 0 (the lowest
    // frequencies reach -1800).
    const auto index = ((note + 240) % 12 + 12) % 12;
    // For note 69, (69 + 240) % 12 = 9 gives "A" and 69 / 12 - 1 = 4 gives the octave.
    return juce::String (names[index]) + juce::String (static_cast<juce::int64> (note / 12 - 1));
}

juce::String FireflyViewContainer::frequencyText (float frequency)
{
    if (! std::isfinite (frequency))
        return {};

    // If frequencyToNote gives 69.3, the nearest note is 69 and the deviation is 0.30.
    const auto note = frequencyToNote (frequency);
    const auto nearest = std::lround (note);
    const auto deviation = note - static_cast<float> (nearest);

    char deviationText[32];
    // Only a positive deviation gets a plus sign, so zero prints as "0.00" and a negative value
    // carries its own minus.
    std::snprintf (deviationText, sizeof (deviationText), "%s%.2f", deviation > 0.0f ? "+" : "", static_cast<double> (deviation));
    char hertzText[64];
    std::snprintf (hertzText, sizeof (hertzText), "%.1fHz", static_cast<double> (frequency));
    return noteName (nearest) + "\n" + juce::String (deviationText) + "\n" + juce::String (hertzText);
}

// Left wings run from a point between a quarter and a half of the width to just left of centre,
// and right wings from the centre outward; fold 1 narrows them. At width 400, fold 0 gives a left
// wing from 100, 99 wide, and a right wing from 200, 100 wide. Fold 1 gives a left wing from 199,
// 1 wide, and a right wing 0 wide.
void FireflyViewContainer::placeWings()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = getHeight();
    const auto quarter = width / 4.0f;
    const auto middle = static_cast<int> (width / 2.0f);
    const auto leftEnd = static_cast<int> (width / 2.0f - 1.0f);

    for (const auto& [left, right, fold] : { std::make_tuple (FireflyWing::frontLeft, FireflyWing::frontRight, frontFold),
                                             std::make_tuple (FireflyWing::backLeft, FireflyWing::backRight, backFold) })
    {
        wings[static_cast<size_t> (left)]->setBounds (span (static_cast<int> (quarter * (1.0f + fold)), leftEnd, height));
        wings[static_cast<size_t> (right)]->setBounds (span (middle, static_cast<int> (width / 2.0f + quarter * (1.0f - fold)), height));
    }
}

void FireflyViewContainer::paint (juce::Graphics&)
{
    // The picture is the wings alone, without the base's side lines.
    for (auto& wing : wings)
    {
        // State is handed over at paint time, so the repaint that refreshDisplay requests carries
        // the new folds and lit flag.
        wing->fold = wing->isFront() ? frontFold : backFold;
        wing->lit = lit;
    }
    placeWings();
}

void FireflyViewContainer::resized()
{
    UIContainer::resized();
    placeWings();

    const auto width = getWidth();
    const auto height = static_cast<float> (getHeight());
    // Labels are sized against the surrounding height, not the container's. With a window 500 high
    // and a container 200 high, the labels are 90 high, start at 110, and get text 27 high; a
    // shorter container puts the top above 0.
    const auto labelHeight = labelShare * static_cast<float> (surroundingHeight (*this));
    const auto top = static_cast<int> (height - labelHeight);
    // The labels take the outer quarters, leaving the middle half to the wings.
    leftLabel->setBounds (0, top, width / 4, static_cast<int> (labelHeight));
    rightLabel->setBounds (3 * width / 4, top, width / 4, static_cast<int> (labelHeight));

    font = getEmbeddedFont().withHeight (fontShare * labelHeight);
    leftLabel->setFont (font);
    rightLabel->setFont (font);
}
