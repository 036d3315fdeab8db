#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/FireflyViewContainer.h"
#include "ui/look/kit/FireflyWing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace ContainerTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

enum Index
{
    fireflyIndex,
    foldsOnlyIndex,
    singleIndex,
    levelIndex
};

// A firefly display with its four live values, displays with two and with
// one, and a host parameter.
std::vector<KitRig::Entry> fireflyTable()
{
    return { KitRig::display (fireflyIndex, "Firefly", 4),
             KitRig::display (foldsOnlyIndex, "Wings", 2),
             KitRig::display (singleIndex, "Glow", 1),
             KitRig::parameter (levelIndex, "Level", 0.0f, 1.0f, 0.5f) };
}

void setLive (KitRig::Processor& processor, int index, std::vector<float> values)
{
    for (size_t slot = 0; slot < values.size(); ++slot)
        processor.getKernel().setUiValue (index, static_cast<int> (slot), values[slot]);
}

// The firefly inside a window of the given height, as the editor holds it.
struct Window
{
    explicit Window (KitRig::Processor& processor, int index = fireflyIndex, int windowHeight = 330)
        : firefly (dynamic_cast<ParameterUI*> (processor.entry (index)), "Firefly")
    {
        window.setBounds (0, 0, 600, windowHeight);
        window.addAndMakeVisible (firefly);
        firefly.setBounds (0, 0, 400, 200);
        firefly.attachToState (processor.getParameterTree());
    }

    juce::Component window;
    FireflyViewContainer firefly;
};

juce::StringArray linesOf (const juce::String& text)
{
    return juce::StringArray::fromLines (text);
}
} // namespace

TEST (FireflyViewContainer, NamesNotesWithOctaveForAnyNoteNumber)
{
    struct Case
    {
        long note;
        const char* name;
    };
    for (const auto& c : std::vector<Case> { { 69, "A4" }, { 60, "C4" }, { 0, "C-1" }, { 127, "G9" }, { -1, "B-1" }, { -12, "C-2" }, { -13, "B-2" },
                                             // Far below the range a plain remainder would turn negative.
                                             { -1500, "C-126" },
                                             { -1501, "B-126" },
                                             { -1631, "C#-136" },
                                             { -1801, "B-151" } })
        EXPECT_EQ (FireflyViewContainer::noteName (c.note), c.name) << c.note;
}

TEST (FireflyViewContainer, FrequencyTextsReadNoteDeviationAndHertz)
{
    struct Case
    {
        float frequency;
        const char* note;
        const char* deviation;
        const char* hertz;
    };
    for (const auto& c : std::vector<Case> { { 1000.0f, "B5", "+0.21", "1000.0Hz" },
                                             { 27.0f, "A0", "-0.32", "27.0Hz" },
                                             { 20.0f, "D#0", "+0.49", "20.0Hz" },
                                             // At or below 0: note -1500.
                                             { 0.0f, "C-126", "0.00", "0.0Hz" },
                                             { -5.0f, "C-126", "0.00", "-5.0Hz" },
                                             // Barely above 0: a note far below -240.
                                             { 1.0e-40f, "C#-136", "+0.10", "0.0Hz" } })
    {
        const auto lines = linesOf (FireflyViewContainer::frequencyText (c.frequency));
        ASSERT_EQ (lines.size(), 3) << c.frequency;
        EXPECT_EQ (lines[0], c.note) << c.frequency;
        EXPECT_EQ (lines[1], c.deviation) << c.frequency;
        EXPECT_EQ (lines[2], c.hertz) << c.frequency;
    }

    // 440 Hz is A4 to within rounding.
    const auto a4 = linesOf (FireflyViewContainer::frequencyText (440.0f));
    ASSERT_EQ (a4.size(), 3);
    EXPECT_EQ (a4[0], "A4");
    EXPECT_NEAR (a4[1].getFloatValue(), 0.0f, 0.005f);
    EXPECT_EQ (a4[2], "440.0Hz");

    for (const auto frequency : { notANumber, infinity, -infinity })
        EXPECT_EQ (FireflyViewContainer::frequencyText (frequency), "") << frequency;
}

TEST (FireflyWing, ColourDimsWithTheFoldAndOnlyFrontWingsLight)
{
    struct Case
    {
        int32_t index;
        float fold;
        bool lit;
        juce::Colour colour;
    };
    // Folded: each channel times 1 / (2 - cos 1) = 0.685, truncated.
    for (const auto& c : std::vector<Case> { { FireflyWing::frontLeft, 0.0f, false, juce::Colour (0xff00b8f8) },
                                             { FireflyWing::frontRight, 1.0f, false, juce::Colour (0, 126, 169) },
                                             { FireflyWing::frontRight, 0.0f, true, juce::Colour (0xff54bd61) },
                                             { FireflyWing::frontLeft, 1.0f, true, juce::Colour (57, 129, 66) },
                                             { FireflyWing::backLeft, 0.0f, true, juce::Colours::white },
                                             { FireflyWing::backRight, 1.0f, false, juce::Colour (174, 174, 174) },
                                             // Outside 0 .. 1: the nearer end; not a number: open.
                                             { FireflyWing::backRight, 5.0f, false, juce::Colour (174, 174, 174) },
                                             { FireflyWing::frontRight, notANumber, false, juce::Colour (0xff00b8f8) } })
    {
        FireflyWing wing (c.index);
        wing.fold = c.fold;
        wing.lit = c.lit;
        EXPECT_EQ (wing.colour(), c.colour) << c.index << " " << c.fold;
    }
}

TEST (FireflyWing, OutlineIsShiftedRightThenMirroredForLeftWings)
{
    FireflyWing right (FireflyWing::frontRight);
    FireflyWing left (FireflyWing::frontLeft);
    const auto rightBox = right.outline (200.0f, 100.0f).getBounds();
    const auto leftBox = left.outline (200.0f, 100.0f).getBounds();
    // The design starts at x 0; the shift moves it 3 of 200 right, and the
    // mirror image then ends 3 left of the right edge.
    EXPECT_NEAR (rightBox.getX(), 3.0f, 1.0e-3f);
    EXPECT_NEAR (leftBox.getRight(), 197.0f, 1.0e-3f);
    EXPECT_NEAR (leftBox.getX(), 200.0f - rightBox.getRight(), 1.0e-3f);
    EXPECT_NEAR (rightBox.getY(), leftBox.getY(), 1.0e-3f);

    // Back wings lie lower than front wings.
    EXPECT_GT (FireflyWing (FireflyWing::backRight).outline (200.0f, 100.0f).getBounds().getCentreY(), rightBox.getCentreY());

    // Zero width: nothing visible.
    right.setBounds (0, 0, 0, 100);
    EXPECT_EQ (ButtonPainting::paint (right).getPixelAt (0, 50).getAlpha(), 0);
}

TEST (FireflyViewContainer, WingsFoldTowardsTheMiddleWithTheLiveFolds)
{
    KitRig::Processor processor (fireflyTable());
    Window view (processor);
    auto& firefly = view.firefly;
    EXPECT_TRUE (firefly.needsTimerRefresh);

    // Width 400: a quarter is 100 and the left wings end at 199.
    struct Case
    {
        float front, back;
        juce::Rectangle<int> frontLeft, frontRight, backLeft, backRight;
    };
    for (const auto& c : std::vector<Case> {
             { 0.0f, 0.0f, { 100, 0, 99, 200 }, { 200, 0, 100, 200 }, { 100, 0, 99, 200 }, { 200, 0, 100, 200 } },
             // Folded: the left wing keeps a pixel at the middle line.
             { 1.0f, 0.5f, { 199, 0, 1, 200 }, { 200, 0, 0, 200 }, { 150, 0, 49, 200 }, { 200, 0, 50, 200 } },
             // Outside 0 .. 1 or not a number: clamped, or open.
             { 4.0f, notANumber, { 199, 0, 1, 200 }, { 200, 0, 0, 200 }, { 100, 0, 99, 200 }, { 200, 0, 100, 200 } },
         })
    {
        setLive (processor, fireflyIndex, { c.front, c.back });
        tick (firefly);
        ButtonPainting::paint (firefly);
        EXPECT_EQ (firefly.getWing (0).getBounds(), c.frontLeft) << c.front;
        EXPECT_EQ (firefly.getWing (1).getBounds(), c.frontRight) << c.front;
        EXPECT_EQ (firefly.getWing (2).getBounds(), c.backLeft) << c.back;
        EXPECT_EQ (firefly.getWing (3).getBounds(), c.backRight) << c.back;
        EXPECT_EQ (firefly.getWing (0).fold, firefly.getFrontFold());
        EXPECT_EQ (firefly.getWing (3).fold, firefly.getBackFold());
    }
}

TEST (FireflyViewContainer, PaintsTheWingsInTheirColoursAtBothScales)
{
    KitRig::Processor processor (fireflyTable());
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        Window view (processor, fireflyIndex, static_cast<int> (330.0f * ratio));
        auto& firefly = view.firefly;
        firefly.setBounds (0, 0, static_cast<int> (400.0f * ratio), static_cast<int> (200.0f * ratio));
        setLive (processor, fireflyIndex, { 0.0f, 0.0f, 0.0f, 0.0f });
        tick (firefly);

        auto image = ButtonPainting::paint (firefly, juce::Colours::black);
        const auto w = static_cast<float> (firefly.getWidth());
        const auto h = static_cast<float> (firefly.getHeight());
        const auto quarter = w / 4.0f;
        // Inside each wing's outline: design point (500, 350) of a front wing
        // and (400, 680) of a back wing, shifted right by 1.5% of the wing.
        const auto rightX = [&] (float designX)
        { return w / 2.0f + (designX / 1000.0f + 0.015f) * quarter; };
        const auto leftX = [&] (float designX)
        { return w / 2.0f - 1.0f - (designX / 1000.0f + 0.015f) * (quarter - 1.0f); };
        EXPECT_TRUE (pixelIs (image, { rightX (500.0f), 0.35f * h }, juce::Colour (0xff00b8f8))) << ratio;
        EXPECT_TRUE (pixelIs (image, { leftX (500.0f), 0.35f * h }, juce::Colour (0xff00b8f8))) << ratio;
        EXPECT_TRUE (pixelIs (image, { rightX (400.0f), 0.68f * h }, juce::Colours::white)) << ratio;
        EXPECT_TRUE (pixelIs (image, { leftX (400.0f), 0.68f * h }, juce::Colours::white)) << ratio;
        // Outside the wings, left of the picture: the background.
        EXPECT_TRUE (pixelIs (image, { 0.5f * quarter, 0.35f * h }, juce::Colours::black)) << ratio;

        // Lit and half folded: the front wings turn green and dim, and only
        // after the next tick.
        firefly.lit = true;
        setLive (processor, fireflyIndex, { 0.25f, 0.0f });
        tick (firefly);
        image = ButtonPainting::paint (firefly, juce::Colours::black);
        const auto dimmed = 1.0f / (2.0f - std::cos (0.5f));
        const juce::Colour litHalfFolded (static_cast<juce::uint8> (0x54 * dimmed), static_cast<juce::uint8> (0xbd * dimmed), static_cast<juce::uint8> (0x61 * dimmed));
        const auto frontRightX = w / 2.0f + (0.5f + 0.015f) * quarter * 0.75f;
        EXPECT_TRUE (pixelIs (image, { frontRightX, 0.35f * h }, litHalfFolded)) << ratio;
        EXPECT_TRUE (pixelIs (image, { rightX (400.0f), 0.68f * h }, juce::Colours::white)) << ratio;
    }
}

TEST (FireflyViewContainer, LabelsShowBothFrequenciesOnChangeSizedByTheWindow)
{
    KitRig::Processor processor (fireflyTable());
    Window view (processor);
    auto& firefly = view.firefly;

    // The labels' row is 0.18 of the window's 330: 59.4 high, text 0.3 of it.
    EXPECT_EQ (firefly.getLeftLabel().getBounds(), juce::Rectangle<int> (0, 140, 100, 59));
    EXPECT_EQ (firefly.getRightLabel().getBounds(), juce::Rectangle<int> (300, 140, 100, 59));
    EXPECT_NEAR (firefly.getLeftLabel().getFont().getHeight(), 17.82f, 1.0e-3f);
    EXPECT_EQ (firefly.getLeftLabel().findColour (juce::Label::textColourId), juce::Colour (0xff54bd61));
    EXPECT_EQ (firefly.getRightLabel().findColour (juce::Label::textColourId), juce::Colour (0xff00b8f8));
    EXPECT_EQ (firefly.getRightLabel().getJustificationType(), juce::Justification (juce::Justification::right));

    // Nothing shown until a frequency differs from 0.
    tick (firefly);
    EXPECT_EQ (firefly.getLeftLabel().getText(), "");

    setLive (processor, fireflyIndex, { 0.0f, 0.0f, 440.0f, 1000.0f });
    tick (firefly);
    EXPECT_TRUE (firefly.getLeftLabel().getText().startsWith ("A4\n"));
    EXPECT_TRUE (firefly.getLeftLabel().getText().endsWith ("\n440.0Hz"));
    EXPECT_EQ (firefly.getRightLabel().getText(), "B5\n+0.21\n1000.0Hz");

    // A label typed over is left alone while its frequency stays.
    firefly.getRightLabel().setText ("kept", juce::dontSendNotification);
    setLive (processor, fireflyIndex, { 0.0f, 0.0f, 27.0f, 1000.0f });
    tick (firefly);
    EXPECT_EQ (firefly.getLeftLabel().getText(), "A0\n-0.32\n27.0Hz");
    EXPECT_EQ (firefly.getRightLabel().getText(), "kept");

    // Non-finite frequencies empty their label.
    setLive (processor, fireflyIndex, { 0.0f, 0.0f, notANumber, infinity });
    tick (firefly);
    EXPECT_EQ (firefly.getLeftLabel().getText(), "");
    EXPECT_EQ (firefly.getRightLabel().getText(), "");
}

TEST (FireflyViewContainer, ReadsOnlyTheLiveValuesItsEntryKeeps)
{
    KitRig::Processor processor (fireflyTable());
    // A short entry's values lie in a buffer of their own; a read past its
    // end is what AddressSanitizer reports here.

    // One value: neither the folds nor the frequencies are complete.
    Window single (processor, singleIndex);
    setLive (processor, singleIndex, { 1.0f });
    tick (single.firefly);
    EXPECT_EQ (single.firefly.getFrontFold(), 0.0f);
    EXPECT_EQ (single.firefly.getBackFold(), 0.0f);
    EXPECT_EQ (single.firefly.getLeftLabel().getText(), "");
    EXPECT_EQ (single.firefly.getRightLabel().getText(), "");

    // Two values: the wings move, the labels stay empty.
    Window foldsOnly (processor, foldsOnlyIndex);
    setLive (processor, foldsOnlyIndex, { 1.0f, 0.5f });
    tick (foldsOnly.firefly);
    EXPECT_EQ (foldsOnly.firefly.getFrontFold(), 1.0f);
    EXPECT_EQ (foldsOnly.firefly.getBackFold(), 0.5f);
    EXPECT_EQ (foldsOnly.firefly.getLeftLabel().getText(), "");

    // Not attached, over no entry, or over a host parameter (which keeps
    // no live values): the open, unlabelled picture.
    FireflyViewContainer detached (dynamic_cast<ParameterUI*> (processor.entry (fireflyIndex)), "");
    FireflyViewContainer none (nullptr, "");
    none.attachToState (processor.getParameterTree());
    ContainerBuilder builder;
    auto overHostParameter = builder.build (processor.entry (levelIndex), "", ContainerBuilder::firefly, {}, {}, {});
    ASSERT_NE (overHostParameter, nullptr);
    EXPECT_EQ (overHostParameter->parameter, nullptr);
    overHostParameter->attachToState (processor.getParameterTree());
    for (auto* firefly : { &detached, &none, dynamic_cast<FireflyViewContainer*> (overHostParameter.get()) })
    {
        ASSERT_NE (firefly, nullptr);
        for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 1, 1), juce::Rectangle<int> (0, 0, 300, 150) })
        {
            firefly->setBounds (bounds);
            tick (*firefly);
            ButtonPainting::paint (*firefly);
            EXPECT_EQ (firefly->getFrontFold(), 0.0f);
            EXPECT_EQ (firefly->getLeftLabel().getText(), "");
            for (int wing = 0; wing < 4; ++wing)
                EXPECT_GE (firefly->getWing (wing).getWidth(), 0);
        }
    }
}

TEST (FireflyViewContainer, BuiltFromItsCodeOverADisplayEntry)
{
    KitRig::Processor processor (fireflyTable());
    ContainerBuilder builder;
    auto built = builder.build (processor.entry (fireflyIndex), "Firefly", ContainerBuilder::firefly, {}, {}, {});
    auto* firefly = dynamic_cast<FireflyViewContainer*> (built.get());
    ASSERT_NE (firefly, nullptr);
    EXPECT_EQ (firefly->parameter, processor.entry (fireflyIndex));
    EXPECT_TRUE (firefly->needsTimerRefresh);
    EXPECT_EQ (firefly->getName(), "FIREFLY");
    for (int wing = 0; wing < 4; ++wing)
        EXPECT_EQ (firefly->getWing (wing).wingIndex, wing);

    // Extras are not used; no entry at all still builds.
    EXPECT_NE (builder.build (processor.entry (fireflyIndex), "", ContainerBuilder::firefly, { nullptr, processor.entry (levelIndex) }, { "x" }, { 1u }), nullptr);
    EXPECT_NE (builder.build (nullptr, "", ContainerBuilder::firefly, {}, {}, {}), nullptr);
}
