#pragma once

#include "ui/containers/UIContainerDelegate.h"
#include "ui/editor/ContainerMap.h"
#include "ui/editor/PageSelectorDelegate.h"

#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class ContainerBuilder;
class ControlEditorOverlay;
class ControlRules;
class HeaderActions;
class HostKeyboardFocus;
class PageSelector;
class PluginDesign;
class PluginHeader;

// The plug-in window built from a design: the header with the preset browser
// and overlays, one parameter-bound container per described parameter placed
// into the design's sections and pages, the page selector and the value
// editor. It sizes and lays itself out from the design and the screen, shows
// the page picked, and remembers that page and the window size in the
// processor so that a reopened window looks the same. On its timer it
// refreshes the containers, the header (HeaderActions, which also carries
// out the header's preset actions) and the design's rules (ControlRules).
//
// Threads: everything runs on the message thread except parameterChanged,
// which runs on whatever thread changed the parameter (the audio thread
// under automation). It only hands the value to the rules, which store it
// and raise their dirty flags; the timer takes the flags and applies them.
class Editor : public juce::AudioProcessorEditor
    , public juce::AudioProcessorValueTreeState::Listener
    , public UIContainerDelegate
    , public PageSelectorDelegate
    , public juce::Timer
{
public:
    // Whether the constructor starts listening to the parameter tree itself.
    // A product editor with fields of its own that its parameterChanged
    // writes passes Listening::deferred and calls startListening once they
    // exist.
    enum class Listening
    {
        now,
        deferred
    };

    // Takes the design and the builder; the builder is released before the
    // constructor returns.
    Editor (PluginProcessor& processor,
            std::unique_ptr<PluginDesign> design,
            std::unique_ptr<ContainerBuilder> builder,
            Listening listening = Listening::now);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;

    void pageSelected (int32_t pageIndex) override;
    void openControlEditor (std::vector<ControlEditorRequest> requests) override;

    // The container of a parameter index, or null.
    UIContainer* getContainer (int index) const;
    const ContainerMap& getContainers() const noexcept { return containerMap; }
    PluginDesign& getDesign() noexcept { return *design; }
    PluginHeader& getHeader() noexcept { return *header; }
    PageSelector& getPageSelector() noexcept { return *pageSelector; }
    ControlEditorOverlay& getControlEditor() noexcept { return *controlEditor; }
    PluginProcessor& getPluginProcessor() noexcept { return pluginProcessor; }
    // What the header asks of the window goes here.
    HeaderActions& getHeaderActions() noexcept { return *headerActions; }
    const ControlRules& getRules() const noexcept { return *rules; }

protected:
    // What each refresh tick does for the containers: their pending
    // repaints and the displays they refresh by the tick.
    void refreshContainers();
    // Registers with the parameter tree for every parameter of the list.
    // Once only; the last step of construction.
    void startListening();

    // Stops the timer and unregisters from the parameter tree, so that no
    // tick or parameter change reaches a half-destroyed editor. Safe to call
    // more than once: a product editor calls it first in its destructor,
    // before its own fields go, and this base calls it again.
    void stopUpdates();

private:
    void createControlEditor();
    void createPageSelector();
    void addPages();
    void showPage (int32_t pageIndex);
    void addOverlays();
    void sizeWindow();
    bool restoreStoredSize();
    bool isUsablePageIndex (int32_t pageIndex) const;
    std::vector<juce::Component*> overlayComponents();

    ContainerMap containerMap;
    PluginProcessor& pluginProcessor;
    std::unique_ptr<PluginDesign> design;
    std::unique_ptr<ControlEditorOverlay> controlEditor;
    // Owned by the design.
    PluginHeader* header = nullptr;
    std::unique_ptr<HeaderActions> headerActions;
    std::unique_ptr<PageSelector> pageSelector;
    std::unique_ptr<HostKeyboardFocus> hostKeyboardFocus;
    std::unique_ptr<ControlRules> rules;
    // The identifiers this editor listens to.
    juce::StringArray listenedIds;
    bool listening = false;
    bool constructed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
