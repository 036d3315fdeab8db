#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "EnvelopeTestSupport.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/ADSRContainer.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/ADSRShape.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace ContainerTestSupport;
using namespace EnvelopeTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

const juce::Colour outlineColour (183, 173, 171);
// The fill (0xeee2df at alpha 0x33) over black.
const juce::Colour fillOverBlack (48, 45, 45);

std::unique_ptr<ADSRContainer> makeEnvelope (KitRig::Processor& processor, int lastColumn = velocityIndex, juce::Rectangle<int> bounds = { 0, 0, 500, 200 })
{
    auto envelope = std::make_unique<ADSRContainer> (processor.parameterAt (attackIndex), extrasUpTo (processor, lastColumn), "Envelope");
    envelope->setBounds (bounds);
    envelope->attachToState (processor.getParameterTree());
    tick (*envelope);
    return envelope;
}

std::vector<juce::Point<float>> verticesOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> vertices;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            vertices.emplace_back (it.x1, it.y1);
    return vertices;
}

juce::Point<float> centreOf (juce::Component& component)
{
    return component.getLocalBounds().getCentre().toFloat();
}
} // namespace

TEST (ADSRShape, OutlineRisesFallsHoldsAQuarterAndReleasesWithinItsArea)
{
    // A 400 x 100 area: a quarter is 100 wide.
    struct Case
    {
        float attack, decay, sustain, release;
        std::vector<juce::Point<float>> vertices;
    };
    const std::vector<Case> cases {
        // All 0: a vertical edge at x 0, the plateau along the bottom.
        { 0.0f, 0.0f, 0.0f, 0.0f, { { 0, 100 }, { 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 100 } } },
        // Full attack and decay put the plateau at half the width; a full
        // release ends at the right edge.
        { 1.0f, 1.0f, 0.5f, 1.0f, { { 0, 100 }, { 100, 0 }, { 200, 50 }, { 300, 50 }, { 400, 100 } } },
        { 0.5f, 0.25f, 1.0f, 0.5f, { { 0, 100 }, { 50, 0 }, { 75, 0 }, { 175, 0 }, { 287.5f, 100 } } },
        // Out of range and non-finite proportions are drawn clamped or as 0.
        { notANumber, 2.0f, -1.0f, infinity, { { 0, 100 }, { 0, 0 }, { 100, 100 }, { 200, 100 }, { 200, 100 } } },
    };
    for (const auto& c : cases)
    {
        const auto path = ADSRShape::outline (400.0f, 100.0f, c.attack, c.decay, c.sustain, c.release);
        const auto vertices = verticesOf (path);
        ASSERT_EQ (vertices.size(), c.vertices.size()) << c.attack;
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            EXPECT_NEAR (vertices[i].x, c.vertices[i].x, 1.0e-3f) << "vertex " << i << " of case " << c.attack << "/" << c.decay;
            EXPECT_NEAR (vertices[i].y, c.vertices[i].y, 1.0e-3f) << "vertex " << i << " of case " << c.attack << "/" << c.decay;
        }
        // Closed: the outline ends where it started.
        juce::Path::Iterator last (path);
        auto closed = false;
        while (last.next())
            closed = last.elementType == juce::Path::Iterator::closePath;
        EXPECT_TRUE (closed);
    }
}

TEST (ADSRShape, PaintsAFaintFillInsideADarkerOutlineAtBothScalesAndLetsClicksThrough)
{
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        ADSRShape shape;
        auto clicksOnShape = true;
        auto clicksOnChildren = true;
        shape.getInterceptsMouseClicks (clicksOnShape, clicksOnChildren);
        EXPECT_FALSE (clicksOnShape);
        EXPECT_FALSE (clicksOnChildren);
        // Height 101 puts a half sustain on a pixel row's centre.
        const auto width = static_cast<int> (200.0f * ratio);
        shape.setBounds (0, 0, width, 101);
        shape.attack = 0.5f;
        shape.decay = 0.5f;
        shape.sustain = 0.5f;
        shape.release = 0.5f;

        const auto image = ButtonPainting::paint (shape, juce::Colours::black);
        const auto quarter = static_cast<float> (width) / 4.0f;
        // The plateau from 1 to 2 quarters at y 50.5, under a line as wide as
        // the scaled line width.
        EXPECT_TRUE (pixelIs (image, { 1.5f * quarter, 50.5f }, outlineColour)) << ratio;
        EXPECT_FALSE (pixelIs (image, { 1.5f * quarter, 50.5f - 1.5f * scaledLineWidth() }, outlineColour, 20)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 1.5f * quarter, 80.0f }, fillOverBlack)) << ratio;
        // Above the plateau and right of the release's end: nothing.
        EXPECT_TRUE (pixelIs (image, { 1.5f * quarter, 20.0f }, juce::Colours::black)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 3.2f * quarter, 90.0f }, juce::Colours::black)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 2.4f * quarter, 92.0f }, fillOverBlack)) << ratio;
    }

    // Nothing to draw into, nothing drawn.
    ADSRShape empty;
    empty.sustain = 1.0f;
    const auto image = ButtonPainting::paint (empty);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (ADSRContainer, LaysOutTheEnvelopeColumnsUnderTheShapeAndNarrowerTitledExtras)
{
    KitRig::Processor processor (envelopeTable());
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto envelope = makeEnvelope (processor, curveIndex, { 0, 0, static_cast<int> (600.0f * ratio), static_cast<int> (200.0f * ratio) });
        ASSERT_EQ (envelope->getNumSliders(), 6u);
        EXPECT_FALSE (envelope->showTitle);
        EXPECT_FALSE (envelope->getTitleLabel().isVisible());

        const auto width = static_cast<float> (envelope->getWidth());
        const auto margin = envelope->leftMargin();
        const auto column = (width - 2.0f * margin) / 6.0f;
        const auto top = envelope->topMargin();
        const auto bottom = static_cast<float> (envelope->getHeight()) - envelope->bottomMargin();
        for (size_t i = 0; i < 4; ++i)
        {
            auto& slider = envelope->getSliderContainer (i);
            EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (static_cast<int> (static_cast<float> (i) * column + margin), static_cast<int> (top), static_cast<int> (column), static_cast<int> (bottom - top))) << i << " at " << ratio;
            EXPECT_FALSE (slider.showTitle) << i;
            EXPECT_EQ (slider.leftMargin(), 0.0f) << i;
        }

        // The extras are narrowed on their left and keep a title row: the
        // velocity amount's reads "VELOCITY", any other's is empty.
        const auto inset = 0.075f * width / 6.0f;
        for (size_t i = 4; i < 6; ++i)
        {
            auto& extra = envelope->getSliderContainer (i);
            const auto x = static_cast<float> (i) * column + margin;
            EXPECT_EQ (extra.getX(), static_cast<int> (x + inset)) << i << " at " << ratio;
            EXPECT_EQ (extra.getWidth(), static_cast<int> (column - inset)) << i << " at " << ratio;
            EXPECT_LT (extra.getWidth(), envelope->getSliderContainer (0).getWidth());
            EXPECT_TRUE (extra.showTitle);
            EXPECT_GT (extra.getSlider().getY(), envelope->getSliderContainer (0).getSlider().getY());
        }
        EXPECT_EQ (envelope->getSliderContainer (4).getTitleLabel().getText(), "VELOCITY");
        EXPECT_EQ (envelope->getSliderContainer (5).getTitleLabel().getText(), "");

        // The shape spans the four envelope columns, one line below their top.
        auto& shape = envelope->getShape();
        const auto line = scaledLineWidth();
        EXPECT_EQ (shape.getBounds(), juce::Rectangle<int> (static_cast<int> (margin), static_cast<int> (top + line), static_cast<int> (4.0f * column), static_cast<int> (bottom - (top + line)))) << ratio;
        EXPECT_NEAR (static_cast<float> (shape.getRight()), static_cast<float> (envelope->getSliderContainer (3).getRight()), 1.0f);
        EXPECT_EQ (envelope->getIndexOfChildComponent (&shape), envelope->getNumChildComponents() - 1);
    }
}

TEST (ADSRContainer, ShapeFollowsTheSlidersAndDraggingSustainToTheTopIsOneGestureAndUndoStep)
{
    KitRig::Processor processor (envelopeTable());
    auto envelope = makeEnvelope (processor);
    auto& shape = envelope->getShape();

    // Attached: the shape shows the parameters' defaults as proportions.
    EXPECT_FLOAT_EQ (shape.attack, 0.25f);
    EXPECT_FLOAT_EQ (shape.decay, 0.5f);
    EXPECT_FLOAT_EQ (shape.sustain, 0.5f);
    EXPECT_FLOAT_EQ (shape.release, 0.75f);

    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);
    auto& sustain = envelope->getSliderContainer (sustainIndex).getSlider();
    const auto from = centreOf (sustain);
    dragFromTo (sustain, from, { from.x, -200.0f });
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    EXPECT_FLOAT_EQ (processor.plainValue (sustainIndex), 1.0f);
    EXPECT_FLOAT_EQ (shape.sustain, 1.0f);
    // The other stages did not move.
    EXPECT_FLOAT_EQ (processor.plainValue (attackIndex), 250.0f);
    EXPECT_FLOAT_EQ (shape.release, 0.75f);

    // The plateau now lies along the shape's top edge (its outline half
    // inside the shape), with the fill right under it.
    const auto image = ButtonPainting::paint (shape, juce::Colours::black);
    const auto quarter = static_cast<float> (shape.getWidth()) / 4.0f;
    const auto plateau = (0.25f + 0.5f + 0.5f) * quarter;
    EXPECT_GT (image.getPixelAt (static_cast<int> (plateau), 0).getRed(), 100);
    EXPECT_TRUE (pixelIs (image, { plateau, 3.0f * scaledLineWidth() }, fillOverBlack));

    // One undo puts the sustain back, and the shape with it.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_NEAR (processor.plainValue (sustainIndex), 0.5f, 1.0e-4f);
    EXPECT_NEAR (shape.sustain, 0.5f, 1.0e-4f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST (ADSRContainer, HostChangesMoveSlidersAndShapeAndAccentReachesOnlyTheSliders)
{
    KitRig::Processor processor (envelopeTable());
    auto envelope = makeEnvelope (processor);
    auto& shape = envelope->getShape();

    // From the host's controller (message thread): at once.
    processor.setPlain (releaseIndex, 100.0f);
    tick (*envelope);
    EXPECT_NEAR (shape.release, 0.1f, 1.0e-4f);

    // From the audio thread: once the framework has delivered it.
    std::thread automation ([&]
                            { processor.setPlain (decayIndex, 900.0f); });
    automation.join();
    deliverPendingMessages();
    tick (*envelope);
    EXPECT_NEAR (shape.decay, 0.9f, 1.0e-4f);
    EXPECT_NEAR (envelope->getSliderContainer (decayIndex).getSlider().getValue(), 900.0, 1.0e-2);

    // The velocity amount is not part of the shape.
    processor.setPlain (velocityIndex, 1.0f);
    EXPECT_NEAR (envelope->getSliderContainer (4).getSlider().getValue(), 1.0, 1.0e-4);
    EXPECT_NEAR (shape.attack, 0.25f, 1.0e-4f);

    const juce::Colour green (0xff54bd61);
    const auto ownAccent = envelope->accentColour;
    envelope->setAccentColour (green);
    EXPECT_EQ (envelope->accentColour, ownAccent);
    for (size_t i = 0; i < envelope->getNumSliders(); ++i)
        EXPECT_EQ (envelope->getSliderContainer (i).look.accent, green) << i;
}

TEST (ADSRContainer, RightClickOpensTheValueEditorForTheColumnUnderTheMouseUnderItsId)
{
    KitRig::Processor processor (envelopeTable());
    auto envelope = makeEnvelope (processor);
    RecordingDelegate editor;
    HostReport report (processor);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    const auto columnWidth = static_cast<float> (envelope->getWidth()) / 5.0f;

    // Columns split the container's whole width in fifths.
    struct Case
    {
        float x;
        int column;
    };
    for (const auto& c : std::vector<Case> { { -3.0f, 0 }, { 0.0f, 0 }, { 2.5f * columnWidth, 2 }, { 3.0f * columnWidth - 0.5f, 2 }, { 3.0f * columnWidth, 3 }, { 5.0f * columnWidth - 0.5f, 4 }, { 5.0f * columnWidth, -1 } })
        EXPECT_EQ (envelope->columnAt (c.x), c.column) << c.x;

    // Without a delegate, or with the left button: nothing.
    envelope->mouseDown (pressAt (*envelope, { 2.5f * columnWidth, 100.0f }, right));
    envelope->delegate = &editor;
    envelope->mouseDown (pressAt (*envelope, { 2.5f * columnWidth, 100.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (editor.received.empty());

    // Over the third column: the third parameter (the sustain), named by
    // its id as it stands.
    envelope->mouseDown (pressAt (*envelope, { 2.5f * columnWidth, 100.0f }, right));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 1u);
    EXPECT_EQ (editor.received[0][0].parameter, processor.parameterAt (sustainIndex));
    EXPECT_EQ (editor.received[0][0].name, "AmpSustain");

    // Over the velocity column, and right of every column.
    envelope->mouseDown (pressAt (*envelope, { 4.5f * columnWidth, 10.0f }, right));
    envelope->mouseDown (pressAt (*envelope, { 5.0f * columnWidth + 3.0f, 10.0f }, right));
    ASSERT_EQ (editor.received.size(), 2u);
    EXPECT_EQ (editor.received[1][0].parameter, processor.parameterAt (velocityIndex));
    EXPECT_EQ (report.changes, 0);
}

TEST (ADSRContainer, BuiltFromItsCodeOverTheMainParameterAndEveryOther)
{
    KitRig::Processor processor (envelopeTable());
    ContainerBuilder builder;
    std::vector<ParameterBase*> others;
    for (int index = decayIndex; index <= velocityIndex; ++index)
        others.push_back (processor.entry (index));

    auto built = builder.build (processor.entry (attackIndex), "Amp", ContainerBuilder::adsr, others, {}, {});
    auto* envelope = dynamic_cast<ADSRContainer*> (built.get());
    ASSERT_NE (envelope, nullptr);
    EXPECT_EQ (envelope->parameter, processor.entry (attackIndex));
    ASSERT_EQ (envelope->parameters.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (envelope->parameters[i], processor.parameterAt (static_cast<int> (i))) << i;
        EXPECT_EQ (envelope->getSliderContainer (i).parameter, processor.entry (static_cast<int> (i))) << i;
    }

    // A display entry where a host parameter belongs gives that column no
    // parameter; no extras at all give a single column.
    auto withDisplay = builder.build (processor.entry (meterIndex), "Amp", ContainerBuilder::adsr, { processor.entry (decayIndex), processor.entry (meterIndex) }, {}, {});
    auto* mixed = dynamic_cast<ADSRContainer*> (withDisplay.get());
    ASSERT_NE (mixed, nullptr);
    EXPECT_EQ (mixed->parameters, (std::vector<Parameter*> { nullptr, processor.parameterAt (decayIndex), nullptr }));
    auto alone = builder.build (processor.entry (attackIndex), "Amp", ContainerBuilder::adsr, {}, {}, {});
    ASSERT_NE (dynamic_cast<ADSRContainer*> (alone.get()), nullptr);
    EXPECT_EQ (dynamic_cast<ADSRContainer*> (alone.get())->getNumSliders(), 1u);
    EXPECT_NE (builder.build (nullptr, "", ContainerBuilder::adsr, { nullptr }, {}, {}), nullptr);
}

TEST (ADSRContainer, MissingParametersAndEmptyBoundsGiveAFlatShapeAndWriteNothing)
{
    KitRig::Processor processor (envelopeTable());
    HostReport report (processor);
    RecordingDelegate editor;

    // Fewer than four stages: the missing ones count as 0.
    ADSRContainer twoStages (processor.parameterAt (attackIndex), { processor.parameterAt (decayIndex) }, "");
    twoStages.attachToState (processor.getParameterTree());
    EXPECT_FLOAT_EQ (twoStages.getShape().attack, 0.25f);
    EXPECT_FLOAT_EQ (twoStages.getShape().decay, 0.5f);
    EXPECT_FLOAT_EQ (twoStages.getShape().sustain, 0.0f);
    EXPECT_FLOAT_EQ (twoStages.getShape().release, 0.0f);

    // No parameters at all: a right click asks for nothing, drags write
    // nothing, and no size divides by zero.
    ADSRContainer empty (nullptr, { nullptr, nullptr, nullptr }, "");
    empty.attachToState (processor.getParameterTree());
    empty.delegate = &editor;
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 3, 2), juce::Rectangle<int> (0, 0, 300, 120) })
    {
        empty.setBounds (bounds);
        tick (empty);
        for (size_t i = 0; i < empty.getNumSliders(); ++i)
        {
            EXPECT_GE (empty.getSliderContainer (i).getWidth(), 0);
            EXPECT_GE (empty.getSliderContainer (i).getHeight(), 0);
        }
        ButtonPainting::paint (empty);
        auto& slider = empty.getSliderContainer (2).getSlider();
        dragFromTo (slider, centreOf (slider), { 0.0f, -50.0f });
        empty.mouseDown (pressAt (empty, { 1.0f, 1.0f }, juce::ModifierKeys::rightButtonModifier));
    }
    EXPECT_TRUE (editor.received.empty());
    EXPECT_EQ (report.changes, 0);
    EXPECT_FALSE (empty.needsTimerRefresh);
}
