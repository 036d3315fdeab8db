// A click into a window of the framework focuses the window, and the field
// under the pointer takes the keyboard focus at once: the server says then
// that the window holds the X focus. The window itself learns it has the
// focus only when it handles its FocusIn. Another client (a host's toolkit,
// a window manager answering the same click) may move the X focus away
// before that; the field must then give the keyboard focus up, not keep it
// while its keys go elsewhere.
//
// Runs on the test display (CTest's fixture) with no window manager; the
// click comes through XTest. The other client is the test's own
// connection: it moves the X focus the moment the field takes the keyboard,
// before the framework has read the window's FocusIn.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Eventually.h"
#include "OtherApplicationWindow.h"
#include "XTestInput.h"

#include <functional>

namespace
{
// A text field that tells the moment it takes the keyboard focus.
class WatchedField : public juce::TextEditor
{
public:
    void focusGained (FocusChangeType cause) override
    {
        juce::TextEditor::focusGained (cause);

        if (onFocusGained != nullptr)
            onFocusGained();
    }

    std::function<void()> onFocusGained;
};

class FieldWindow : public juce::Component
{
public:
    FieldWindow()
    {
        setOpaque (true);
        addAndMakeVisible (field);
        setBounds (200, 200, 300, 120);
        field.setBounds (20, 40, 260, 40);
        addToDesktop (0);
        setVisible (true);
    }

    ~FieldWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    ::Window window() const { return (::Window) getPeer()->getNativeHandle(); }

    WatchedField field;
};

} // namespace

TEST (XWindowFocus, AFieldFocusedByAClickGivesTheKeyboardUpWhenAnotherClientTookTheXFocusBeforeFocusInWasHandled)
{
    // Points the framework at the test display too.
    std::string inputError;
    auto* input = XTestInput::connect (inputError);
    ASSERT_NE (input, nullptr) << inputError;
    const std::unique_ptr<::Display, int (*) (::Display*)> closeInput (input, XCloseDisplay);

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);
    // The framework's own requests and their events too, not only this
    // connection's.
    const auto syncWithTheFramework = [&]
    {
        XTestInput::syncWith (input, [display]
                              {
                                  {
                                      juce::XWindowSystemUtilities::ScopedXLock lock;
                                      XSync (display, False);
                                  }

                                  pumpPending(); });
    };

    FieldWindow fieldWindow;
    // Another client's top-level window, beside the field's.
    OtherApplicationWindow other (input, { 600, 200, 200, 120 });
    ASSERT_TRUE (pumpUntil ([&]
                            { return XTestInput::isViewable (input, fieldWindow.window()) && XTestInput::isViewable (input, other.get()); }))
        << "the windows were never mapped";

    // The other client holds the X focus before the click, as a host's
    // window does.
    other.takeFocus();
    syncWithTheFramework();
    ASSERT_EQ (XTestInput::focusedWindow (input), other.get());
    ASSERT_FALSE (fieldWindow.field.hasKeyboardFocus (false));

    bool fieldTookTheKeyboard = false, windowHeldTheXFocus = false;
    fieldWindow.field.onFocusGained = [&]
    {
        fieldTookTheKeyboard = true;
        windowHeldTheXFocus = XTestInput::isInside (input, XTestInput::focusedWindow (input), fieldWindow.window());
        other.takeFocus();
    };

    const auto centre = fieldWindow.field.getScreenBounds().getCentre();
    XTestInput::click (input, centre.x, centre.y);
    ASSERT_TRUE (pumpUntil ([&]
                            { return fieldTookTheKeyboard; }))
        << "the click gave the field no keyboard focus";
    fieldWindow.field.onFocusGained = nullptr;
    ASSERT_TRUE (windowHeldTheXFocus) << "the field took the keyboard while its window did not hold the X focus: the case this checks did not arise";

    syncWithTheFramework();
    EXPECT_EQ (XTestInput::focusedWindow (input), other.get());
    EXPECT_FALSE (fieldWindow.field.hasKeyboardFocus (false)) << "the field keeps the keyboard focus while the keys go to another client's window";
    EXPECT_FALSE (fieldWindow.hasKeyboardFocus (true));
}
