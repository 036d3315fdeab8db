// A JUCE host that opens the built bundle's editor once, in a window of its
// own on the display DISPLAY names, and closes it again: what a validator or
// a host does on a bare CI display. It keeps Xlib's default error handler,
// so an X error from the host or the plug-in ends it with exit code 1 and
// the error on stderr. Exit codes: 0 the editor was shown and closed, 2 the
// plug-in did not load or made no editor, 3 the editor was not shown in time.

#include "HostedPlugin.h"
#include "TestDisplay.h"

#include <iostream>

namespace
{
constexpr int deadlineMilliseconds = 30000;

// The editor's background where the plug-in has drawn: by then the plug-in
// has read every reply and error its window's creation brought.
const juce::Colour editorBackground { 0xff1d1d1d };

bool showsTheEditor (const TestDisplay& display, const juce::Component& window)
{
    const auto image = display.grab (window.getScreenBounds());
    int matching = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            matching += image.getPixelAt (x, y) == editorBackground ? 1 : 0;

    return image.isValid() && matching * 20 > image.getWidth() * image.getHeight();
}
} // namespace

int main()
{
    // Connected first: the server may still be resetting after the last
    // opening's host left, and connect waits for it.
    juce::String error;
    auto* display = TestDisplay::connect (error);

    if (display == nullptr)
    {
        std::cerr << error << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    // Loaded before this process opens a window of its own: the plug-in then
    // meets the server as it is, without atoms the host's windows created.
    HostedPlugin plugin;

    if (! plugin.isLoaded())
    {
        std::cerr << plugin.getLoadError() << std::endl;
        return 2;
    }

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());

    if (window == nullptr)
        return 2;

    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setTopLeftPosition (40, 40);
    window->setVisible (true);

    const auto end = juce::Time::getMillisecondCounter() + juce::uint32 (deadlineMilliseconds);
    bool shown = false;

    while (! (shown = showsTheEditor (*display, *window)) && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    if (! shown)
        std::cerr << "the editor did not draw into its window within " << deadlineMilliseconds << " ms" << std::endl;

    window.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return shown ? 0 : 3;
}
