// A Linux VST3 host calls a plug-in's handler for each of its descriptors
// when that descriptor is readable. Any request that waits for a reply on
// the framework's display connection (a focus query, a property read, a
// sync), made from a handler other than the display's own, reads the events
// that have arrived into Xlib's queue, and the display's descriptor stops
// being readable: the host then never calls the display's handler for them.
// This holds the framework to handling those events as soon as the handler
// that read them returns, the way the host's loop reaches it.
//
// Runs on the test display (CTest's fixture) with no window manager; the
// click comes through XTest.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>
// After the framework, which includes the X headers its own way.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "Eventually.h"
#include "XTestInput.h"

namespace
{
class ClickedWindow : public juce::Component
{
public:
    ClickedWindow()
    {
        setOpaque (true);
        setBounds (200, 200, 240, 160);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~ClickedWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    void mouseDown (const juce::MouseEvent&) override { ++clicks; }

    ::Window window() const { return (::Window) getPeer()->getNativeHandle(); }

    int clicks = 0;
};
} // namespace

TEST (XWindowQueuedInput, AClickThatAnotherHandlerReadIntoXlibsQueueIsHandledWhenThatHandlerReturns)
{
    // Points the framework at the test display too.
    std::string inputError;
    auto* input = XTestInput::connect (inputError);
    ASSERT_NE (input, nullptr) << inputError;

    ClickedWindow clicked;
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);
    const auto displayFd = ConnectionNumber (display);
    ASSERT_TRUE (pumpUntil ([&]
                            { return XTestInput::isViewable (input, clicked.window()); }))
        << "the window was never mapped";
    pumpPending();

    // The framework's other descriptors: its message queue's, which a host
    // serves apart from the display's.
    std::vector<int> otherFds;

    for (auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (fd != displayFd)
            otherFds.push_back (fd);

    ASSERT_FALSE (otherFds.empty());

    int queuedByTheRequest = 0;
    juce::MessageManager::callAsync ([&]
                                     {
                                         const auto centre = clicked.getScreenBounds().getCentre();
                                         XTestInput::click (input, centre.x, centre.y);

                                         // The server sent the click before it answers this.
                                         juce::XWindowSystemUtilities::ScopedXLock lock;
                                         XSync (display, False);
                                         queuedByTheRequest = XEventsQueued (display, QueuedAlready); });

    // As a host does when the message queue's descriptor is readable. The
    // events the request read no longer show on the display's descriptor,
    // so a host calls nothing else for them.
    for (auto fd : otherFds)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);

    ASSERT_GT (queuedByTheRequest, 0) << "the request read no event: the case this checks did not arise";
    EXPECT_EQ (clicked.clicks, 1) << "the click stayed in Xlib's queue after the handler that read it returned";
    EXPECT_EQ (XEventsQueued (display, QueuedAlready), 0);

    XCloseDisplay (input);
}
