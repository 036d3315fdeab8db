/*
 * Tests the overlay that edits one or two parameters by typed value, through its layout, the units
 * and number formats it shows, and how typed text reaches the host. StandaloneParameter pairs an
 * engine Parameter, built from unit, flags and range, with a juce float host parameter, and hands
 * the overlay the bound request it takes. GestureCounter listens on the host and counts value
 * changes and gesture starts and ends, so a test can tell whether an entry wrote anything and in
 * how many gestures. typeAndReturn drains pending messages before and after clearing the field, so
 * the overlay's asynchronous display update cannot overwrite the text typed next. One test runs on
 * the real processor to check the single gesture and the single undo step.
 */
#include "ButtonPainting.h"
#include "OverlayEvents.h"
#include "ParameterSpecs.h"
#include "TemporaryHome.h"

#include "ui/editor/overlays/ControlEditorOverlay.h"

#include "Parameter.h"
#include "VorlenFXProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace OverlayEvents;

namespace
{
// Kept at namespace scope so its lifetime covers every test in this file.
const auto testHome = useTemporaryHome();

// A host parameter of its own with the engine parameter that describes it.
struct StandaloneParameter
{
    // The engine parameter gets the default value and the host gets the current one, over the same
    // minimum and maximum; the host range is linear.
    StandaloneParameter (int32_t unit, int32_t flags, float minimum, float maximum, float value, float defaultValue = 0.0f)
        : parameter (0, "Test", makeSpec (unit, flags, minimum, maximum), defaultValue)
        , host ("Test", "Test", juce::NormalisableRange<float> (minimum, maximum), value)
    {
    }

    static ParameterSpec makeSpec (int32_t unit, int32_t flags, float minimum, float maximum)
    {
        // The global qualifier is required: unqualified, the name would find this static member
        // itself. The argument order also differs, range first and unit last.
        return ::makeSpec (minimum, maximum, unit, flags);
    }

    // The host's plain value, in the parameter's own range, not the normalised 0 .. 1 value.
    float plainValue() const { return host.get(); }

    // The host pointer goes in first and the overlay's request in second; the name shows in the
    // row's name label.
    ControlEditorParameter::BoundRequest request (juce::String name = "TEST")
    {
        return { &host, ControlEditorRequest (std::move (name), &parameter) };
    }

    Parameter parameter;
    juce::AudioParameterFloat host;
};

class GestureCounter : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float) override { ++changes; }
    // The conditional yields the counter to increment, so one line counts both starts and ends.
    void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }

    int changes = 0;
    int begun = 0;
    int ended = 0;
};

void typeAndReturn (ControlEditorParameter& row, const juce::String& text)
{
    // The field takes a shown value through an asynchronous update, which
    // must land before the user types, as it would in the editor.
    auto& field = row.getValueEditor();
    deliverPendingMessages();
    // Cleared without a change notification, so clearing alone triggers no edit.
    field.setText ({}, false);
    deliverPendingMessages();
    type (field, text);
    // Return submits the typed text as the user would.
    press (field, juce::KeyPress (juce::KeyPress::returnKey));
}

juce::RangedAudioParameter* hostParameter (VorlenFXProcessor& processor, const juce::String& id)
{
    return processor.getParameterTree().getParameter (id);
}
} // namespace

TEST (ControlEditorOverlay, LaysOutOneAndTwoRowsAndNothingWithoutRows)
{
    StandaloneParameter a (ParameterUnit::Percent, 0, 0.0f, 100.0f, 50.0f);
    StandaloneParameter b (ParameterUnit::Decibels, 0, -24.0f, 24.0f, 0.0f);
    ControlEditorOverlay overlay;
    overlay.setBounds (0, 0, 800, 280);

    // Nothing bound: no division by zero, an empty box, no row shown, and
    // painting and pressing are harmless.
    overlay.resized();
    // With no rows the content box stays empty instead of dividing the width by a row count of
    // zero.
    EXPECT_TRUE (overlay.contentArea.isEmpty());
    EXPECT_FALSE (overlay.getRow (0).isVisible());
    EXPECT_FALSE (overlay.getRow (1).isVisible());
    const auto empty = ButtonPainting::paint (overlay);
    // No pixel near the box colour, so nothing of a box is painted.
    EXPECT_EQ (ButtonPainting::countNear (empty, empty.getBounds(), juce::Colour (0xff003d52), 2), 0);
    overlay.setVisible (true);
    overlay.setRequests ({});
    // A press on an overlay with no rows still hides it.
    overlay.mouseDown (ButtonPainting::mouseEventAt (overlay, { 400.0f, 140.0f }));
    EXPECT_FALSE (overlay.isVisible());

    overlay.setRequests ({ a.request() });
    // One row is 160 x 84, centred in 800 x 280: x = (800 - 160) / 2 = 320 and y = (280 - 84) / 2
    // = 98.
    EXPECT_EQ (overlay.contentArea, juce::Rectangle<int> (320, 98, 160, 84));
    EXPECT_EQ (overlay.getRow (0).getBounds(), overlay.contentArea);
    EXPECT_TRUE (overlay.getRow (0).isVisible());
    EXPECT_FALSE (overlay.getRow (1).isVisible());

    overlay.setRequests ({ a.request(), b.request(), a.request() });
    // Three requests with a repeat of the first still give two bound rows.
    EXPECT_EQ (overlay.getBoundRequests().size(), 2u);
    // Two rows of 240 give 480, centred at (800 - 480) / 2 = 160, with the second row starting at
    // 400.
    EXPECT_EQ (overlay.contentArea, juce::Rectangle<int> (160, 98, 480, 84));
    EXPECT_EQ (overlay.getRow (0).getBounds(), juce::Rectangle<int> (160, 98, 240, 84));
    EXPECT_EQ (overlay.getRow (1).getBounds(), juce::Rectangle<int> (400, 98, 240, 84));

    auto& row = overlay.getRow (1);
    // Child bounds are relative to the row. The field, unit label and OK button sit on one line at
    // y 32, spaced by 4: 4 + 116 + 4 = 124, 124 + 36 + 4 = 164. The default button spans 240 less
    // 4 on each side.
    EXPECT_EQ (row.getNameLabel().getBounds(), juce::Rectangle<int> (0, 0, 240, 28));
    EXPECT_EQ (row.getValueEditor().getBounds(), juce::Rectangle<int> (4, 32, 116, 20));
    EXPECT_EQ (row.getUnitLabel().getBounds(), juce::Rectangle<int> (124, 32, 36, 20));
    EXPECT_EQ (row.getOkButton().getBounds(), juce::Rectangle<int> (164, 32, 72, 20));
    EXPECT_EQ (row.getDefaultButton().getBounds(), juce::Rectangle<int> (4, 60, 232, 20));

    const auto painted = ButtonPainting::paint (overlay);
    // x 162 lies just inside the content box, which starts at 160, while x 100 lies outside it,
    // where nothing is painted.
    EXPECT_TRUE (ButtonPainting::pixelIs (painted, { 162.0f, 140.0f }, juce::Colour (0xff003d52)));
    EXPECT_TRUE (ButtonPainting::pixelIs (painted, { 100.0f, 140.0f }, juce::Colours::transparentBlack));
}

TEST (ControlEditorOverlay, ShowsValuesInTheUnitsTheUserSees)
{
    // A rate shown as its period: 4 Hz reads 250 ms; 500 ms writes 2 Hz; a
    // period of 0 asks for the fastest rate, which the range limits.
    StandaloneParameter rate (ParameterUnit::Rate, 0, 0.1f, 20.0f, 4.0f);
    ControlEditorOverlay overlay;
    overlay.setBounds (0, 0, 800, 280);
    overlay.setRequests ({ rate.request ("RATE") });
    auto& row = overlay.getRow (0);
    EXPECT_EQ (row.getValueEditor().getText(), "250");
    EXPECT_EQ (row.getUnitLabel().getText(), "ms");
    EXPECT_EQ (row.getNameLabel().getText(), "RATE");
    typeAndReturn (row, "500");
    EXPECT_NEAR (rate.plainValue(), 2.0f, 1.0e-5f);
    overlay.setRequests ({ rate.request() });
    typeAndReturn (row, "0");
    EXPECT_NEAR (rate.plainValue(), 20.0f, 1.0e-5f);

    // A display scale without callbacks: 15 .. 200 ms over 0 .. 1.
    StandaloneParameter scaled (ParameterUnit::Number, 0, 0.0f, 1.0f, 0.5f);
    auto request = scaled.request ("TIME");
    // With a display scale, plain 0.5 reads 15 + 0.5 * (200 - 15) = 107.5 ms, and typing 200
    // writes plain 1.0. The fourth argument, 0.25, is the value the default button writes.
    request.second = ControlEditorRequest ("TIME", &scaled.parameter, 0.25f, "ms", 15.0f, 200.0f, nullptr, nullptr);
    overlay.setRequests ({ request });
    EXPECT_EQ (row.getValueEditor().getText(), "107.5");
    EXPECT_EQ (row.getUnitLabel().getText(), "ms");
    typeAndReturn (row, "200");
    EXPECT_FLOAT_EQ (scaled.plainValue(), 1.0f);
    overlay.setRequests ({ request });
    overlay.setVisible (true);
    clickOn (overlay, row.getDefaultButton());
    EXPECT_FLOAT_EQ (scaled.plainValue(), 0.25f);

    // How values are written: six significant digits, shortest form.
    struct Case
    {
        float maximum;
        float value;
        const char* text;
    };
    // Six significant digits: 0.123456789 reads "0.123457", and whole numbers show no fraction, so
    // 1000 reads "1000".
    for (const auto& c : { Case { 1.0f, 0.5f, "0.5" }, Case { 2000.0f, 1000.0f, "1000" }, Case { 1.0f, 0.123456789f, "0.123457" } })
    {
        StandaloneParameter p (ParameterUnit::Number, 0, 0.0f, c.maximum, c.value);
        overlay.setRequests ({ p.request() });
        EXPECT_EQ (row.getValueEditor().getText(), c.text) << c.value;
    }
    StandaloneParameter tiny (ParameterUnit::Number, 0, 0.0f, 1.0f, 0.25f);
    auto tinyRequest = tiny.request();
    // Plain 0.25 on a 0 .. 1e-6 scale is 2.5e-7, too small for plain notation, so the text
    // switches to exponent form.
    tinyRequest.second = ControlEditorRequest ("TINY", &tiny.parameter, 0.0f, "", 0.0f, 1.0e-6f, nullptr, nullptr);
    overlay.setRequests ({ tinyRequest });
    EXPECT_EQ (row.getValueEditor().getText(), "2.5e-07");
}

TEST (ControlEditorOverlay, UnitTexts)
{
    struct Case
    {
        int32_t unit;
        int32_t flags;
        std::string text;
    };
    // Rate shows "ms" unless the ShowHertz flag is set. Code 11 expects the same text as Degrees;
    // 12, 13 and 99 expect none.
    const Case cases[] = {
        { ParameterUnit::Number, 0, "" },
        { ParameterUnit::Integer, 0, "" },
        { ParameterUnit::OffOn, 0, "" },
        { ParameterUnit::Percent, 0, "%" },
        { ParameterUnit::Seconds, 0, "s" },
        { ParameterUnit::Milliseconds, 0, "ms" },
        { ParameterUnit::Degrees, 0, "\xc2\xb0" },
        { 11, 0, "\xc2\xb0" },
        { ParameterUnit::Rate, 0, "ms" },
        { ParameterUnit::Rate, ParameterFlags::ShowHertz, "Hz" },
        { ParameterUnit::Frequency, 0, "Hz" },
        { ParameterUnit::Plain, 0, "st" },
        { ParameterUnit::Decibels, 0, "dB" },
        { 12, 0, "" },
        { 13, 0, "" },
        { 99, 0, "" },
    };
    for (const auto& c : cases)
    {
        // The range plays no part in the unit text, so every case uses 0 .. 1.
        const Parameter parameter (0, "P", StandaloneParameter::makeSpec (c.unit, c.flags, 0.0f, 1.0f), 0.0f);
        EXPECT_EQ (ControlEditorParameter::unitText (&parameter), c.text) << c.unit << " " << c.flags;
    }
    EXPECT_EQ (ControlEditorParameter::unitText (nullptr), "");
}

// A typed value on the real processor: the host parameter reaches it inside
// one change gesture, and it is one undo step like any mouse edit.
TEST (ControlEditorOverlay, TypedValueIsOneGestureAndOneUndoStep)
{
    VorlenFXProcessor processor;
    auto* list = processor.getParameterList();
    auto* parameter = list->findParameter ("SequencerAmount");
    auto* host = hostParameter (processor, "SequencerAmount");
    ASSERT_NE (parameter, nullptr);
    ASSERT_NE (host, nullptr);
    // Plain values are compared, so the tolerances below are in the parameter's own units.
    const auto before = host->convertFrom0to1 (host->getValue());
    const auto& range = host->getNormalisableRange();
    // 37% across the range, snapped to a legal value. The next assertion makes sure the entry
    // moves the value enough to be seen.
    const auto target = range.snapToLegalValue (range.start + 0.37f * (range.end - range.start));
    ASSERT_GT (std::abs (target - before), 0.01f);

    auto& undo = processor.getUndoManager();
    processor.getParameterTree().copyState();
    // Clearing the history leaves no earlier step, so canUndo below reflects only the typed entry.
    undo.clearUndoHistory();

    ControlEditorOverlay overlay;
    // The overlay gets the processor's tree here, as this test relies on it for the edit to land
    // as one undo step.
    overlay.setParameterTree (&processor.getParameterTree());
    overlay.setBounds (0, 0, 800, 280);
    overlay.setRequests ({ { host, ControlEditorRequest ("AMOUNT", parameter) } });
    overlay.setVisible (true);

    GestureCounter counter;
    host->addListener (&counter);
    auto& row = overlay.getRow (0);
    deliverPendingMessages();
    row.getValueEditor().setText ({}, false);
    deliverPendingMessages();
    // Typed with four decimals; the 1e-3 tolerance below absorbs the rounding.
    type (row.getValueEditor(), juce::String (target, 4));
    // The OK button submits the entry just as Return does in typeAndReturn.
    clickOn (overlay, row.getOkButton());
    host->removeListener (&counter);

    EXPECT_NEAR (host->convertFrom0to1 (host->getValue()), target, 1.0e-3f);
    EXPECT_EQ (counter.begun, 1);
    EXPECT_EQ (counter.ended, 1);
    EXPECT_GE (counter.changes, 1);
    EXPECT_FALSE (overlay.isVisible());

    ASSERT_TRUE (undo.canUndo());
    EXPECT_TRUE (undo.undo());
    EXPECT_NEAR (host->convertFrom0to1 (host->getValue()), before, 1.0e-3f);
    // A second available undo would mean the entry was recorded in pieces.
    EXPECT_FALSE (undo.canUndo()) << "the typed value took more than one undo step";
    EXPECT_TRUE (undo.redo());
    EXPECT_NEAR (host->convertFrom0to1 (host->getValue()), target, 1.0e-3f);
}

TEST (ControlEditorOverlay, RefusesTextThatIsNotANumber)
{
    // For this percent row, "%" is accepted with or without a space, but "5 dB" is refused, as are
    // hexadecimal, nan, inf and text with trailing junk.
    const char* refused[] = { "", "   ", "abc", "-", ".", "e5", "nan", "inf", "12abc", "1.2.3", "0x10", "5 dB" };
    const std::pair<const char*, float> accepted[] = {
        { "42", 42.0f },
        { "  42  ", 42.0f },
        { "42 %", 42.0f },
        { "42%", 42.0f },
        { "+4.5e1", 45.0f },
        { ".5", 0.5f },
        { "-3", 0.0f },
    };

    StandaloneParameter percent (ParameterUnit::Percent, 0, 0.0f, 100.0f, 10.0f);
    GestureCounter counter;
    percent.host.addListener (&counter);
    ControlEditorOverlay overlay;
    overlay.setBounds (0, 0, 800, 280);
    auto& row = overlay.getRow (0);

    for (const auto* text : refused)
    {
        overlay.setRequests ({ percent.request() });
        overlay.setVisible (true);
        typeAndReturn (row, text);
        EXPECT_FLOAT_EQ (percent.plainValue(), 10.0f) << text;
        EXPECT_TRUE (overlay.isVisible()) << text;
        // A refused entry keeps the typed text and the overlay open, so the user can correct it.
        EXPECT_EQ (row.getValueEditor().getText(), text) << "the typed text was lost";
        // The refusal turns the field's focused outline to this colour.
        EXPECT_EQ (row.getValueEditor().findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xffff6759));
    }
    // Checked before the accepted loop, whose resets to 10 notify the host and raise the counts.
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (counter.begun, 0);

    for (const auto& [text, value] : accepted)
    {
        // Each accepted case starts again from 10, so its result does not depend on the previous
        // case.
        percent.host.setValueNotifyingHost (percent.host.convertTo0to1 (10.0f));
        overlay.setRequests ({ percent.request() });
        overlay.setVisible (true);
        typeAndReturn (row, text);
        EXPECT_FLOAT_EQ (percent.plainValue(), value) << text;
        EXPECT_FALSE (overlay.isVisible()) << text;
    }
    percent.host.removeListener (&counter);
}

// A number parameter at 0.5 on a shown overlay of one row, its changes and
// gestures counted.
struct WatchedOverlay
{
    // The listener is added here and removed in the destructor, whose body runs before the
    // members, counter included, are destroyed.
    WatchedOverlay()
    {
        p.host.addListener (&counter);
        overlay.setBounds (0, 0, 800, 280);
    }

    ~WatchedOverlay() { p.host.removeListener (&counter); }

    // Rebinds and shows the overlay on every call, because Return and Escape hide it.
    ControlEditorParameter& show()
    {
        overlay.setRequests ({ p.request() });
        overlay.setVisible (true);
        return overlay.getRow (0);
    }

    StandaloneParameter p { ParameterUnit::Number, 0, 0.0f, 1.0f, 0.5f };
    GestureCounter counter;
    ControlEditorOverlay overlay;
};

TEST (ControlEditorOverlay, ReturnOnTheUnchangedValueWritesNothingButCloses)
{
    WatchedOverlay watched;
    // Nothing is typed, so the field still holds the shown value and no change reaches the host.
    press (watched.show().getValueEditor(), juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (watched.counter.changes, 0);
    EXPECT_FALSE (watched.overlay.isVisible());
}

TEST (ControlEditorOverlay, EscapeClosesTheBoxAndWritesNothingTyped)
{
    WatchedOverlay watched;
    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);

    // Escape is pressed on the field, then on the OK button, then on the default button; each must
    // close the box without writing the 0.9 typed.
    for (int origin = 0; origin < 3; ++origin)
    {
        SCOPED_TRACE ("origin " + std::to_string (origin));
        auto& row = watched.show();
        deliverPendingMessages();
        row.getValueEditor().setText ({}, false);
        type (row.getValueEditor(), "0.9");

        if (origin == 0)
            press (row.getValueEditor(), escape); // the field's own handling
        else
            pressWhileFocused (origin == 1 ? static_cast<juce::Component&> (row.getOkButton()) : row.getDefaultButton(), escape);

        EXPECT_FALSE (watched.overlay.isVisible());
    }

    EXPECT_EQ (watched.counter.changes, 0);
    EXPECT_EQ (watched.counter.begun, 0);
    EXPECT_FLOAT_EQ (watched.p.plainValue(), 0.5f);
}
