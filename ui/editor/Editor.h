#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/containers/UIContainerDelegate.h"
#include "ui/editor/ControlDimRule.h"
#include "ui/editor/ControlSwitchRule.h"
#include "ui/editor/PageSelectorDelegate.h"
#include "ui/editor/PluginHeaderDelegate.h"

#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ContainerBuilder;
class ControlEditorOverlay;
class HostKeyboardFocus;
class PageSelector;
class ParameterList;
class PluginDesign;
class PluginHeader;

// The plug-in window built from a design: the header with the preset browser
// and overlays, one parameter-bound container per described parameter placed
// into the design's sections and pages, the page selector and the value
// editor. It sizes itself from the design and the screen, refreshes the
// containers, the header and the design's rules on its timer, carries out
// the header's preset actions, and remembers the shown page and the window
// size in the processor so that a reopened window looks the same.
//
// Threads: everything runs on the message thread except parameterChanged,
// which runs on whatever thread changed the parameter (the audio thread
// under automation). It only stores rule values and raises their dirty
// flags; the timer takes the flags and applies the rules.
class Editor : public juce::AudioProcessorEditor
    , public juce::AudioProcessorValueTreeState::Listener
    , public PluginHeaderDelegate
    , public UIContainerDelegate
    , public PageSelectorDelegate
    , public juce::Timer
{
public:
    using ContainerMap = std::map<int, std::unique_ptr<UIContainer>>;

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

    void refreshPresetLists();
    void readRuleValues();
    void applyRules();

    // PluginHeaderDelegate
    void directorySelected (PresetDirectory* directory) override;
    void loadPreset (Preset* preset) override;
    PresetActionResult savePreset (Preset* preset) override;
    PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) override;
    PresetActionResult deletePreset (Preset* preset) override;
    void setCategoryFilter (std::vector<juce::String> categories) override;
    void setSearchText (juce::String text) override;
    void favouritesChanged() override;
    void randomise() override;
    void undo() override;
    void redo() override;
    void browserClosed() override;

    // The container of a parameter index, or null.
    UIContainer* getContainer (int index) const;
    const ContainerMap& getContainers() const noexcept { return containerMap; }
    PluginDesign& getDesign() noexcept { return *design; }
    PluginHeader& getHeader() noexcept { return *header; }
    PageSelector& getPageSelector() noexcept { return *pageSelector; }
    ControlEditorOverlay& getControlEditor() noexcept { return *controlEditor; }
    PluginProcessor& getPluginProcessor() noexcept { return pluginProcessor; }
    const std::vector<ControlDimRule*>& getDimRules() const noexcept { return dimRules; }
    const std::vector<std::unique_ptr<ControlSwitchRule>>& getSwitchRules() const noexcept { return switchRules; }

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
    // Builds and places every described control; linkedLists receives the
    // drop-down lists that take their item colours from parameter links.
    void buildContainers (ContainerBuilder& builder, std::vector<int>& linkedLists);
    void colourLinkedListItems (const std::vector<int>& linkedLists);
    uint32_t linkColour (const ParameterList& list, const std::string& name) const;
    void placeContainer (int index, UIContainer& container);
    void collectDimRules();
    void addPages();
    void showPage (int32_t pageIndex);
    void addOverlays();
    void connectPresetManager();
    void sizeWindow();
    bool restoreStoredSize();
    bool isUsablePageIndex (int32_t pageIndex) const;
    void applyDimRule (ControlDimRule& rule);
    void applySwitchRule (ControlSwitchRule& rule);
    void selectPresetInBrowser();
    std::vector<juce::Component*> overlayComponents();

    ContainerMap containerMap;
    PluginProcessor& pluginProcessor;
    std::unique_ptr<PluginDesign> design;
    std::unique_ptr<ControlEditorOverlay> controlEditor;
    PresetManager* presetManager = nullptr;
    // Owned by the design.
    PluginHeader* header = nullptr;
    std::unique_ptr<PageSelector> pageSelector;
    std::unique_ptr<HostKeyboardFocus> hostKeyboardFocus;
    // The sections' own rules (owned by them), then the design's (owned here).
    std::vector<ControlDimRule*> dimRules;
    std::vector<std::unique_ptr<ControlDimRule>> designDimRules;
    // Asked of the design once, so that the values the listener writes are
    // the ones the timer reads.
    std::vector<std::unique_ptr<ControlSwitchRule>> switchRules;
    // The identifiers this editor listens to.
    juce::StringArray listenedIds;
    bool listening = false;
    bool constructed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
