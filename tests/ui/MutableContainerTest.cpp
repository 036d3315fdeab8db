/*
 * Checks MutableContainer, a panel over three secondary parameters whose visible controls come
 * from a mode map. The fixture gives the panel the map before it is attached, and each test first
 * picks a mode. Within a mode, a spec's position chooses both the parameter (first, second or
 * third) and the control slot. Each spec's weight sets its share of the panel's height. Host
 * changes appear only after refreshDisplay, and right-clicks report the control under the mouse to
 * a delegate in the scale's display units.
 */
#include "ContainerTestSupport.h"

#include "ui/containers/MutableContainer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ContainerTestSupport;

namespace
{
// The product's panel modes that exercise every kind of control.
struct PanelModes
{
    PanelModes()
    {
        modes["Delay"] = { &feedback, &pingPong, &stereo };
        modes["Pitch"] = { &grainSize, &grid };
        modes["Low Pass"] = { &resonance };
        modes["Volume"] = {};
    }

    // The tests bear out the field order of default, minimum, maximum and suffix. For example,
    // grainScale shows a stored 0.5 as 15 + 0.5 × 185 = 107.5 ms.
    DisplayScale unit { 0.0f, 0.0f, 1.0f, "", nullptr, nullptr, -1 };
    DisplayScale pingPongScale { 0.0f, 0.0f, 1.0f, "", nullptr, nullptr, 2 };
    DisplayScale stereoScale { 0.5f, -1.0f, 1.0f, "", nullptr, nullptr, -1 };
    DisplayScale grainScale { 0.5f, 15.0f, 200.0f, "ms", nullptr, nullptr, -1 };
    DisplayScale gridScale { 0.5f, 0.0f, 2.0f, "", nullptr, nullptr, -1 };
    DisplayScale resonanceScale { 0.5f, -12.0f, 12.0f, "dB", nullptr, nullptr, -1 };

    // The number after the control kind is its height weight. Grain Size, with weight 2, takes 200
    // of the 300 pixels in Pitch mode, and each weight-1 control takes 100.
    MutableControlSpec feedback { mutableKnob, 1, "Feedback", &unit };
    MutableControlSpec pingPong { mutableOnOffButton, 1, "Ping Pong", &pingPongScale };
    MutableControlSpec stereo { mutableKnob, 1, "Stereo", &stereoScale };
    MutableControlSpec grainSize { mutableSlider, 2, "Grain Size", &grainScale };
    MutableControlSpec grid { mutableRadioButtons, 1, "Grid", &gridScale };
    MutableControlSpec resonance { mutableSlider, 1, "Resonance", &resonanceScale };

    MutableModeMap modes;
};

class MutablePanel : public testing::Test
{
protected:
    MutablePanel()
    {
        panel = std::make_unique<MutableContainer> (std::vector<Parameter*> { parameterNamed (processor, "SecondaryParameterOne"),
                                                                              parameterNamed (processor, "SecondaryParameterTwo"),
                                                                              parameterNamed (processor, "SecondaryParameterThree") },
                                                    "");
        panel->modeMap = &modes.modes;
        panel->setBounds (0, 0, 90, 300);
        panel->attachToState (processor.getParameterTree());
    }

    // Keeps the panel's order and drops the weights, so tests can compare the result with an
    // expected list.
    std::vector<UIContainer*> visible() const
    {
        std::vector<UIContainer*> controls;
        for (auto& [control, weight] : panel->getVisibleControls())
            controls.push_back (control);
        return controls;
    }

    VorlenFXProcessor processor;
    PanelModes modes;
    std::unique_ptr<MutableContainer> panel;
};
} // namespace

TEST_F (MutablePanel, DelayShowsTwoKnobsAndTheSwitchThatDimsTheThird)
{
    panel->setMode ("Delay");
    // The second spec in Delay mode is the switch, so the second slot is filled by the switch
    // rather than knobs[1].
    const std::vector<UIContainer*> expected { panel->knobs[0].get(), panel->onOff.get(), panel->knobs[2].get() };
    EXPECT_EQ (visible(), expected);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_TRUE (expected[i]->isVisible());
        EXPECT_EQ (expected[i]->getBounds(), juce::Rectangle<int> (0, 100 * static_cast<int> (i), 90, 100));
    }
    EXPECT_FALSE (panel->sliders[0]->isVisible());
    EXPECT_EQ (panel->knobs[0]->getName(), "FEEDBACK");
    EXPECT_EQ (panel->onOff->getName(), "PING PONG");

    // Ping pong off dims the stereo knob on the next tick; on undims it.
    setPlainValue (processor, "SecondaryParameterTwo", 0.0f);
    panel->refreshDisplay();
    EXPECT_TRUE (panel->knobs[2]->dimmed);
    setPlainValue (processor, "SecondaryParameterTwo", 1.0f);
    panel->refreshDisplay();
    EXPECT_FALSE (panel->knobs[2]->dimmed);
    EXPECT_TRUE (panel->onOff->getButton().getToggleState());

    // Display texts in the scale's units.
    setPlainValue (processor, "SecondaryParameterThree", 0.25f);
    panel->refreshDisplay();
    EXPECT_EQ (panel->knobs[2]->look.fixedText, "-0.5");
}

TEST_F (MutablePanel, PitchStacksTheSliderOverTheRadioAndShowsValuesInDisplayUnits)
{
    panel->setMode ("Pitch");
    const std::vector<UIContainer*> expected { panel->sliders[0].get(), panel->radio.get() };
    EXPECT_EQ (visible(), expected);
    EXPECT_EQ (panel->sliders[0]->getBounds(), juce::Rectangle<int> (0, 0, 90, 200));
    EXPECT_EQ (panel->radio->getBounds(), juce::Rectangle<int> (0, 200, 90, 100));

    // A host change shows on the next tick, in milliseconds.
    EXPECT_EQ (panel->sliders[0]->look.fixedText, "107.5ms"); // the default, 0.5
    setPlainValue (processor, "SecondaryParameterOne", 0.2f);
    // The text still shows the old value because only refreshDisplay reads the host. After it, 0.2
    // becomes 15 + 0.2 × 185 = 52.0 ms.
    EXPECT_EQ (panel->sliders[0]->look.fixedText, "107.5ms");
    panel->refreshDisplay();
    EXPECT_EQ (panel->sliders[0]->look.fixedText, "52.0ms");

    // The radio writes 0, 0.5 and 1.
    const float written[] = { 0.0f, 0.5f, 1.0f };
    // Clicking in the order 2, 0, 1 makes each click change the stored value, so each check proves
    // a real write.
    for (int position : { 2, 0, 1 })
    {
        clickOn (panel->radio->getButton (position));
        EXPECT_FLOAT_EQ (plainValue (processor, "SecondaryParameterTwo"), written[position]);
    }

    // A change of the third parameter, which this mode does not show,
    // changes nothing visible.
    const auto texts = panel->sliders[0]->look.fixedText;
    setPlainValue (processor, "SecondaryParameterThree", 0.9f);
    panel->refreshDisplay();
    EXPECT_EQ (panel->sliders[0]->look.fixedText, texts);
    EXPECT_FALSE (panel->knobs[2]->isVisible());

    // A drag of the visible slider is one gesture and one undo step.
    HostReport report (processor);
    auto& slider = panel->sliders[0]->getSlider();
    const auto before = plainValue (processor, "SecondaryParameterOne");
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    dragFromTo (slider, centre, centre + juce::Point<float> (0.0f, 50.0f));
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    EXPECT_NE (plainValue (processor, "SecondaryParameterOne"), before);
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_FLOAT_EQ (plainValue (processor, "SecondaryParameterOne"), before);
}

TEST_F (MutablePanel, RightClickAsksForTheControlUnderTheMouseInDisplayUnits)
{
    RecordingDelegate delegate;
    panel->delegate = &delegate;
    panel->setMode ("Pitch");

    // y = 250 falls in the radio (rows 200 to 300) and y = 20 in the slider. The left press is
    // ignored, so two requests arrive, Grid first.
    panel->mouseDown (pressAt (*panel, { 10, 250 }, juce::ModifierKeys::rightButtonModifier));
    panel->mouseDown (pressAt (*panel, { 10, 20 }, juce::ModifierKeys::rightButtonModifier));
    panel->mouseDown (pressAt (*panel, { 10, 20 }, juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ (delegate.received.size(), 2u);

    const auto& grid = delegate.received[0].at (0);
    EXPECT_EQ (grid.name, "Grid");
    EXPECT_EQ (grid.parameter, parameterNamed (processor, "SecondaryParameterTwo"));
    EXPECT_TRUE (grid.hasDisplayScale);
    EXPECT_FLOAT_EQ (grid.max, 2.0f);

    const auto& grain = delegate.received[1].at (0);
    EXPECT_EQ (grain.name, "Grain Size");
    EXPECT_EQ (grain.parameter, parameterNamed (processor, "SecondaryParameterOne"));
    EXPECT_EQ (grain.suffix, "ms");
    EXPECT_FLOAT_EQ (grain.min, 15.0f);
    EXPECT_FLOAT_EQ (grain.max, 200.0f);
    EXPECT_FLOAT_EQ (grain.defaultValue, 0.5f);
}

TEST_F (MutablePanel, EmptyAndUnknownModesShowNothing)
{
    panel->setMode ("Pitch");
    for (const auto* mode : { "Volume", "No Such Effect" })
    {
        // An unknown name shows nothing, just like the empty Volume mode, and refreshDisplay still
        // runs afterwards.
        EXPECT_NO_THROW (panel->setMode (mode));
        EXPECT_TRUE (visible().empty()) << mode;
        EXPECT_FALSE (panel->sliders[0]->isVisible());
        EXPECT_FALSE (panel->radio->isVisible());
        panel->refreshDisplay();
    }

    // modeControls makes an entry for a new mode.
    panel->modeControls ("Fresh").push_back (&modes.resonance);
    panel->setMode ("Fresh");
    EXPECT_EQ (visible(), std::vector<UIContainer*> { panel->sliders[0].get() });
}

TEST (MutableContainer, MissingParametersAndNoMapAreSafe)
{
    VorlenFXProcessor processor;
    MutableContainer panel ({ parameterNamed (processor, "SecondaryParameterOne") }, "");
    panel.setBounds (0, 0, 50, 100);
    panel.attachToState (processor.getParameterTree());
    // Without a mode map, no mode has any controls.
    EXPECT_NO_THROW (panel.setMode ("Delay"));
    panel.refreshDisplay();
    EXPECT_TRUE (panel.getVisibleControls().empty());

    PanelModes modes;
    panel.modeMap = &modes.modes;
    panel.setMode ("Delay");
    // Only the first parameter exists, so Delay's switch has no parameter behind it. Clicking it
    // must record no host change.
    HostReport report (processor);
    clickOn (panel.onOff->getButton());
    panel.refreshDisplay();
    EXPECT_EQ (report.changes, 0);
}
