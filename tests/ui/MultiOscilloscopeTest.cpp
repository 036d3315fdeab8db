#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/MultiOscilloscopeContainer.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/MultiCurvesComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace ContainerTestSupport;
using ButtonPainting::countNear;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
constexpr float pi = 3.14159265358979f;

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}

// y of point i of a curve by the drawing rule, worked out here on its own.
float expectedY (int i, int layer, int curve, float elapsed, float centre, float amplitude)
{
    const auto shift = std::sqrt (5.0f) / 30.0f * elapsed * 0.4f;
    const auto theta = 2.0f * pi * (-0.6f * static_cast<float> (layer) / 2.0f - 0.4f * static_cast<float> (curve) / 8.0f)
                       + (static_cast<float> (i) - shift) * 4.0f * pi / 70.0f;
    return std::sin (theta) * centre * amplitude + centre;
}

juce::Image paintAt (MultiCurvesComponent& view)
{
    return ButtonPainting::paint (view, juce::Colours::black);
}
} // namespace

TEST (MultiCurvesComponent, CurvesFollowTheSineRuleAndMeetTheCentreLineAtBothEdges)
{
    MultiCurvesComponent view;
    view.setBounds (0, 0, 350, 151);
    EXPECT_EQ (view.centreY, 75);
    EXPECT_FLOAT_EQ (view.xStep, 5.0f);

    for (const auto elapsed : { 0.0f, 123.0f, 4567.0f })
    {
        view.elapsed = elapsed;
        for (const auto& [layer, curve] : std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 3 }, { 1, 0 }, { 1, 2 } })
        {
            const auto points = pointsOf (view.curvePath (layer, curve));
            // The start, 71 sine points, and the end on the centre line.
            ASSERT_EQ (points.size(), 73u);
            EXPECT_EQ (points.front(), juce::Point<float> (0.0f, 75.0f));
            EXPECT_EQ (points.back(), juce::Point<float> (350.0f, 75.0f));
            for (const auto i : { 0, 17, 35, 70 })
            {
                EXPECT_FLOAT_EQ (points[size_t (i + 1)].x, 5.0f * static_cast<float> (i));
                EXPECT_NEAR (points[size_t (i + 1)].y, expectedY (i, layer, curve, elapsed, 75.0f, layer == 1 ? 1.0f : 0.4f), 2.0e-3f)
                    << "elapsed " << elapsed << ", layer " << layer << ", curve " << curve << ", point " << i;
            }
        }
    }

    // With full amplitude the front layer swings as wide as the back one.
    view.elapsed = 0.0f;
    view.fullAmplitude = true;
    for (const auto i : { 5, 30 })
        EXPECT_NEAR (pointsOf (view.curvePath (0, 1))[size_t (i + 1)].y, expectedY (i, 0, 1, 0.0f, 75.0f, 1.0f), 2.0e-3f);
}

TEST (MultiCurvesComponent, PaintsTintedPanelDarkBackCurvesBrightFrontCurvesAndWhiteOutlineAtBothScales)
{
    // The accent darkened (0, 131, 177) and lightened by 1 / 3.9.
    EXPECT_TRUE (ButtonPainting::isNear (MultiCurvesComponent().backgroundColour(), juce::Colour (0x0dbddfeb), 1));

    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        MultiCurvesComponent view;
        view.setBounds (0, 0, static_cast<int> (350.0f * ratio), static_cast<int> (150.0f * ratio));
        const auto image = paintAt (view);
        const auto centre = static_cast<float> (view.centreY);

        // The back layer's accent curve (darker) at point 32, a third of the
        // way down, where no other curve passes.
        const auto back = pointsOf (view.curvePath (1, 0))[33];
        EXPECT_NEAR (back.y, centre * (1.0f + std::sin (-0.6f * pi + 32.0f * 4.0f * pi / 70.0f)), 0.01f);
        EXPECT_GT (countNear (image, juce::Rectangle<int> (static_cast<int> (back.x) - 1, static_cast<int> (back.y) - 1, 3, 3), juce::Colour (0xff0083b1), 12), 0) << ratio;

        // The front accent curve is drawn last: on top where it crosses.
        const auto front = pointsOf (view.curvePath (0, 0))[21];
        EXPECT_GT (countNear (image, juce::Rectangle<int> (static_cast<int> (front.x) - 1, static_cast<int> (front.y) - 1, 3, 3), juce::Colour (0xff00b8f8), 12), 0) << ratio;

        // White outline, trunc(L) thick; inside it the panel.
        EXPECT_TRUE (pixelIs (image, { 100.0f, 0.0f }, juce::Colours::white)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 0.0f, 5.0f }, juce::Colours::white)) << ratio;
        EXPECT_FALSE (pixelIs (image, { 100.0f, 1.0f }, juce::Colours::white, 40)) << ratio;
    }

    // Zero-sized views draw nothing and divide by nothing.
    MultiCurvesComponent empty;
    empty.setBounds (0, 0, 0, 0);
    paintAt (empty);
    empty.pointCount = 0.0f;
    empty.resized();
    EXPECT_EQ (empty.xStep, 0.0f);
    EXPECT_TRUE (empty.curvePath (0, 0).getBounds().isEmpty());
}

TEST (MultiCurvesComponent, AClickPausesTheScrollAndResumingContinuesWhereItStopped)
{
    MultiCurvesComponent view;
    view.setBounds (0, 0, 280, 100);

    view.advance (16);
    view.advance (-40);
    EXPECT_EQ (view.elapsed, 16.0f);
    const auto moving = paintAt (view);

    clickOn (view);
    EXPECT_TRUE (view.paused);
    view.advance (500);
    EXPECT_EQ (view.elapsed, 16.0f);
    EXPECT_TRUE (ButtonPainting::sameImages (paintAt (view), moving));

    // Any button toggles.
    view.mouseDown (pressAt (view, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (view.paused);
    view.advance (16);
    EXPECT_EQ (view.elapsed, 32.0f);
    EXPECT_FALSE (ButtonPainting::sameImages (paintAt (view), moving));

    // A frame counts the whole milliseconds since the previous one; while
    // paused the frames pass without moving anything.
    std::this_thread::sleep_for (std::chrono::milliseconds (25));
    view.update();
    EXPECT_GE (view.elapsed, 32.0f + 25.0f);
    view.paused = true;
    const auto stopped = view.elapsed;
    std::this_thread::sleep_for (std::chrono::milliseconds (5));
    view.update();
    EXPECT_EQ (view.elapsed, stopped);
}

TEST (MultiOscilloscopeContainer, FillsItsMarginsWithoutTitleAndPassesClicksToTheCurves)
{
    KitRig::Processor processor ({ KitRig::display (0, "Scope") });
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        MultiOscilloscopeContainer scope (dynamic_cast<ParameterUI*> (processor.entry (0)), "Scope");
        scope.setBounds (0, 0, static_cast<int> (300.0f * ratio), static_cast<int> (120.0f * ratio));
        scope.attachToState (processor.getParameterTree());
        EXPECT_TRUE (scope.needsTimerRefresh);
        EXPECT_EQ (scope.getName(), "SCOPE");
        EXPECT_TRUE (scope.getTitleLabel().getBounds().isEmpty());

        const auto s = scaledSpacing();
        EXPECT_EQ (scope.getView().getBounds(),
                   juce::Rectangle<int> (static_cast<int> (s), static_cast<int> (2.0f * s), static_cast<int> (static_cast<float> (scope.getWidth()) - 2.0f * s), static_cast<int> (static_cast<float> (scope.getHeight()) - 4.0f * s)))
            << ratio;
        EXPECT_TRUE (scope.getView().isVisible());
    }

    MultiOscilloscopeContainer scope (dynamic_cast<ParameterUI*> (processor.entry (0)), "Scope");
    scope.setBounds (0, 0, 300, 120);
    clickOn (scope.getView());
    EXPECT_TRUE (scope.getView().paused);

    // Dimming shows on the next tick (the title's colour) and leaves the
    // curves alone.
    scope.setDimmed (true);
    tick (scope);
    EXPECT_FALSE (scope.needsRepaint);
    EXPECT_EQ (titleColour (scope).getAlpha(), 0x66);

    // A right click asks for the value editor of the display entry, which
    // has no host value: the request carries no parameter.
    RecordingDelegate editor;
    scope.delegate = &editor;
    const auto right = pressAt (scope.getView(), { 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    scope.mouseDown (right);
    ASSERT_EQ (editor.received.size(), 1u);
    EXPECT_EQ (editor.received[0][0].parameter, nullptr);
}

TEST (MultiOscilloscopeContainer, BuilderMakesItFromCode17WithAnyMainEntry)
{
    KitRig::Processor processor ({ KitRig::display (0, "Scope"), KitRig::parameter (1, "Gain", 0.0f, 1.0f, 0.5f) });
    ContainerBuilder builder;

    auto built = builder.build (processor.entry (0), "Scope", ContainerBuilder::multiOscilloscope, {}, {}, {});
    auto* scope = dynamic_cast<MultiOscilloscopeContainer*> (built.get());
    ASSERT_NE (scope, nullptr);
    EXPECT_EQ (scope->parameter, processor.entry (0));
    EXPECT_TRUE (scope->needsTimerRefresh);

    // A host parameter is the wrong kind: the frame binds nothing, and
    // extra parameters are not needed.
    auto wrongKind = builder.build (processor.entry (1), "", ContainerBuilder::multiOscilloscope, { processor.entry (0) }, {}, {});
    ASSERT_NE (dynamic_cast<MultiOscilloscopeContainer*> (wrongKind.get()), nullptr);
    EXPECT_EQ (wrongKind->parameter, nullptr);
    auto none = builder.build (nullptr, "", ContainerBuilder::multiOscilloscope, {}, {}, {});
    ASSERT_NE (none, nullptr);
    none->setBounds (0, 0, 100, 50);
    ButtonPainting::paint (*none);
}
