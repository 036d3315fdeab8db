#include "ui/editor/Editor.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/DropdownListContainer.h"
#include "ui/editor/DescribedControlBuilder.h"
#include "ui/editor/HostKeyboardFocus.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/Section.h"
#include "ui/editor/overlays/ControlEditorOverlay.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"
#include "ParameterList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float controlEditorOpacity = 0.95f;

// A parameter value as the rules compare it: truncated toward zero, or
// rounded, and kept inside int32 whatever the host sends (a NaN reads 0).
int32_t ruleValue (float value, bool round)
{
    if (! std::isfinite (value))
        return 0;
    const auto whole = round ? std::round (value) : std::trunc (value);
    constexpr auto lowest = static_cast<float> (std::numeric_limits<int32_t>::min());
    constexpr auto highest = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t> (std::clamp (whole, lowest, highest));
}

int truncated (float value)
{
    return static_cast<int> (value);
}
} // namespace

Editor::Editor (PluginProcessor& processorToEdit,
                std::unique_ptr<PluginDesign> editorDesign,
                std::unique_ptr<ContainerBuilder> builder,
                Listening listeningMode)
    : juce::AudioProcessorEditor (processorToEdit)
    , pluginProcessor (processorToEdit)
    , design (std::move (editorDesign))
{
    jassert (design != nullptr && builder != nullptr);

    createControlEditor();
    createPageSelector();

    pluginProcessor.getKernel().editorOpen = true;
    presetManager = pluginProcessor.getPresetManager();

    design->createHeader (pluginProcessor.getProductIdentifier());
    header = design->header.get();
    if (presetManager != nullptr)
        header->getBrowser().getCategoriesSelector().setSelected (presetManager->getCategoryFilter());

    std::vector<int> linkedLists;
    buildContainers (*builder, linkedLists);
    for (auto* page : design->pages)
        for (auto& cell : page->cells)
            cell.section->applyColour();
    colourLinkedListItems (linkedLists);

    connectPresetManager();
    builder.reset();
    collectDimRules();

    if (const auto rate = design->getRefreshRate(); rate >= 1)
        startTimer (1000 / rate);

    addPages();
    addOverlays();

    if (presetManager != nullptr)
    {
        header->getBrowser().setDirectories (presetManager->getDirectories());
        header->setPresetList (presetManager->getFilteredPresets());
    }

    readRuleValues();
    sizeWindow();
    refreshPresetLists();
    hostKeyboardFocus = std::make_unique<HostKeyboardFocus> (*this);
    constructed = true;

    // Last: a change arriving from the audio thread from here on finds every
    // rule, field and container in place.
    if (listeningMode == Listening::now)
        startListening();
}

Editor::~Editor()
{
    hostKeyboardFocus.reset();
    stopUpdates();
    pluginProcessor.getKernel().editorOpen = false;

    // The containers leave the sections they sit in before the design,
    // which owns the sections and pages, goes.
    containerMap.clear();
    switchRules.clear();
    designDimRules.clear();
    dimRules.clear();
    header = nullptr;
    design.reset();
    pageSelector.reset();
    controlEditor.reset();
}

void Editor::startListening()
{
    if (listening)
        return;
    listening = true;

    auto& tree = pluginProcessor.getParameterTree();
    const auto& list = *pluginProcessor.getKernel().getParameterList();
    for (int index = 0; index < list.size(); ++index)
    {
        const auto* entry = list.getEntry (index);
        if (entry == nullptr)
            continue;
        const juce::String identifier (entry->id);
        if (tree.getParameter (identifier) == nullptr)
            continue;
        tree.addParameterListener (identifier, this);
        listenedIds.add (identifier);
    }
}

void Editor::stopUpdates()
{
    stopTimer();
    auto& tree = pluginProcessor.getParameterTree();
    for (const auto& identifier : listenedIds)
        tree.removeParameterListener (identifier, this);
    listenedIds.clear();
}

void Editor::createControlEditor()
{
    controlEditor = std::make_unique<ControlEditorOverlay>();
    controlEditor->opacity = controlEditorOpacity;
    controlEditor->setParameterTree (&pluginProcessor.getParameterTree());
}

void Editor::createPageSelector()
{
    pageSelector = std::make_unique<PageSelector> (this);
    auto& look = pageSelector->getButtonLookAndFeel();
    look.useCustomColours = true;
    look.onTextColour = 0xff1d1d1d;
    look.offTextColour = 0xffffffff;
    look.onFillColour = 0xffeee2df;
    look.offFillColour = 0xff00b8f8;
    look.square = false;
    look.outline = false;
    look.darkFillWhenOff = true;
    look.smallText = true;
}

void Editor::buildContainers (ContainerBuilder& builder, std::vector<int>& linkedLists)
{
    const auto& list = *pluginProcessor.getKernel().getParameterList();
    auto& tree = pluginProcessor.getParameterTree();

    for (int index = 0; index < list.size(); ++index)
    {
        auto* entry = list.getEntry (index);
        const auto found = design->controls.find (index);
        if (entry == nullptr || found == design->controls.end())
            continue;

        auto descriptor = found->second;
        std::unique_ptr<UIContainer> container;
        if (descriptor.container != nullptr)
        {
            // A ready-made container passes to the editor with its descriptor.
            container.reset (descriptor.container);
            found->second.container = nullptr;
            container->setParameter (entry);
        }
        else
        {
            if (descriptor.typeCode == ContainerBuilder::dropdownList && descriptor.labels.empty())
            {
                if (const auto* parameter = dynamic_cast<const Parameter*> (entry))
                {
                    descriptor.labels = parameter->labels;
                    if (parameter->links != nullptr && ! parameter->links->empty())
                        linkedLists.push_back (index);
                }
            }
            container = buildDescribedControl (list, index, descriptor, builder);
        }
        if (container == nullptr)
            continue;

        container->delegate = this;
        container->attachToState (tree);
        container->sideLines = descriptor.sideLines;
        placeContainer (index, *container);
        containerMap[index] = std::move (container);
    }
}

// A drop-down list of the parameters a parameter links to shows each item
// in the colour of the section its parameter landed in, so the list reads
// as a key to the sections. Runs once every container has been placed and
// every descriptor knows its section's colour.
void Editor::colourLinkedListItems (const std::vector<int>& linkedLists)
{
    const auto& list = *pluginProcessor.getKernel().getParameterList();
    for (auto index : linkedLists)
    {
        auto* dropdown = dynamic_cast<DropdownListContainer*> (getContainer (index));
        const auto* parameter = list.getParameter (index);
        if (dropdown == nullptr || parameter == nullptr || parameter->links == nullptr)
            continue;

        std::vector<uint32_t> colours;
        for (const auto& link : *parameter->links)
            colours.push_back (linkColour (list, link.id));
        dropdown->setItemColours (std::move (colours));
    }
}

// The colour of the control of the parameter a link names, or the design's
// theme colour of the name when no parameter has it.
uint32_t Editor::linkColour (const ParameterList& list, const std::string& name) const
{
    for (int index = 0; index < list.size(); ++index)
    {
        const auto* entry = list.getEntry (index);
        if (entry == nullptr || entry->id != name)
            continue;
        const auto found = design->controls.find (index);
        return found != design->controls.end() ? found->second.colour : ControlDescriptor().colour;
    }
    return design->getThemeColour (name);
}

void Editor::placeContainer (int index, UIContainer& container)
{
    for (auto* page : design->pages)
    {
        for (auto& cell : page->cells)
        {
            const auto listed = cell.section->getControlIndices();
            if (std::find (listed.begin(), listed.end(), index) == listed.end())
                continue;

            cell.section->addContainer (index, &container);
            auto& descriptor = design->controls[index];
            descriptor.colour = cell.section->colour;
            for (auto extra : descriptor.extraParameterIndices)
                if (auto other = design->controls.find (extra); other != design->controls.end())
                    other->second.colour = cell.section->colour;
            break;
        }
    }
}

void Editor::collectDimRules()
{
    for (auto* page : design->pages)
        for (auto& cell : page->cells)
            if (cell.section->dimRule != nullptr)
                dimRules.push_back (cell.section->dimRule.get());

    for (auto* rule : design->getDimRules())
    {
        if (rule == nullptr)
            continue;
        designDimRules.emplace_back (rule);
        dimRules.push_back (rule);
    }

    for (auto* rule : design->getSwitchRules())
        if (rule != nullptr)
            switchRules.emplace_back (rule);
}

void Editor::connectPresetManager()
{
    header->presetManager = presetManager;
    if (presetManager != nullptr)
    {
        const auto* current = presetManager->getCurrentPreset();
        header->setPresetName (current != nullptr ? current->name : juce::String ("DEFAULT"));
    }
    header->delegate = this;
}

void Editor::addPages()
{
    addAndMakeVisible (*header);

    std::vector<std::string> names;
    for (auto* page : design->pages)
    {
        addAndMakeVisible (*page);
        names.push_back (page->name);
    }

    // A stored page that this design no longer has falls back to the first.
    if (! isUsablePageIndex (pluginProcessor.editorPageIndex))
        pluginProcessor.editorPageIndex = 0;

    if (names.size() >= 2)
    {
        pageSelector->setPages (names, pluginProcessor.editorPageIndex);
        addAndMakeVisible (*pageSelector);
    }

    showPage (pluginProcessor.editorPageIndex);
}

bool Editor::isUsablePageIndex (int32_t pageIndex) const
{
    return pageIndex >= 0 && static_cast<size_t> (pageIndex) < design->pages.size();
}

void Editor::showPage (int32_t pageIndex)
{
    if (! isUsablePageIndex (pageIndex))
        return;

    auto* shown = design->pages[static_cast<size_t> (pageIndex)];
    // A section listed on several pages moves to the page shown.
    for (auto& cell : shown->cells)
        shown->addAndMakeVisible (*cell.section);

    for (auto* page : design->pages)
        page->setVisible (page == shown);
}

std::vector<juce::Component*> Editor::overlayComponents()
{
    std::vector<juce::Component*> overlays { controlEditor.get() };
    for (auto* overlay : header->getOverlaysManager().getOverlays())
        overlays.push_back (overlay);
    return overlays;
}

void Editor::addOverlays()
{
    for (auto* overlay : overlayComponents())
    {
        addChildComponent (*overlay);
        overlay->setVisible (false);
    }
}

void Editor::sizeWindow()
{
    const auto baseWidth = static_cast<float> (design->baseWidth);
    const auto baseHeight = static_cast<float> (design->baseHeight);

    setResizable (false, true);
    setResizeLimits (truncated (design->minScale * baseWidth),
                     truncated (design->minScale * baseHeight),
                     truncated (design->maxScale * baseWidth),
                     truncated (design->maxScale * baseHeight));

    auto width = baseWidth;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        width = std::min (baseWidth, 0.8f * static_cast<float> (display->userArea.getWidth()));

    const auto height = baseWidth > 0.0f ? width * baseHeight / baseWidth : 0.0f;
    if (auto* sizeRules = getConstrainer())
        sizeRules->setFixedAspectRatio (height > 0.0f ? std::max (0.0, static_cast<double> (width / height)) : 0.0);

    if (restoreStoredSize())
        return;

    UIScale::setReferenceHeight (height, static_cast<int> (design->pages.size()), pluginProcessor.isMidiStateTracked());
    setSize (truncated (width), truncated (height));
    pluginProcessor.editorBounds = { true, width, height };
}

bool Editor::restoreStoredSize()
{
    const auto& stored = pluginProcessor.editorBounds;
    if (! stored.stored || ! std::isfinite (stored.width) || ! std::isfinite (stored.height))
        return false;

    // A size from a design with other limits, or a damaged one, is not
    // reused: the window opens at the size the screen gives instead.
    const auto width = truncated (std::clamp (stored.width, -1.0f, 1.0e6f));
    const auto height = truncated (std::clamp (stored.height, -1.0f, 1.0e6f));
    const auto* limits = getConstrainer();
    if (limits == nullptr
        || width < limits->getMinimumWidth() || width > limits->getMaximumWidth()
        || height < limits->getMinimumHeight() || height > limits->getMaximumHeight())
        return false;

    setSize (width, height);
    return true;
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (UIColours::background);
}

void Editor::resized()
{
    const auto width = getWidth();
    const auto windowHeight = static_cast<float> (getHeight());
    const auto s = UIScale::referenceHeight > 0.0f ? windowHeight / UIScale::referenceHeight : 0.0f;

    UIScale::currentHeight = windowHeight;

    const auto headerHeight = s * UIScale::headerHeight;
    const auto selectorHeight = s * UIScale::pageSelectorHeight;
    const auto bottomBarHeight = s * UIScale::bottomBarHeight;

    if (header != nullptr)
        header->setBounds (0, 0, width, truncated (headerHeight));

    if (design != nullptr)
        for (auto* page : design->pages)
            page->setBounds (0,
                             truncated (selectorHeight + headerHeight),
                             width,
                             std::max (0, truncated (windowHeight - headerHeight - selectorHeight - bottomBarHeight)));

    if (design != nullptr && design->pages.size() >= 2)
        pageSelector->setBounds (0, truncated (headerHeight), width, truncated (selectorHeight));

    if (header != nullptr)
    {
        const juce::Rectangle<int> overlayArea (0,
                                                static_cast<int> (std::lround (headerHeight)),
                                                width,
                                                std::max (0, static_cast<int> (std::lround (windowHeight - headerHeight - bottomBarHeight))));
        for (auto* overlay : overlayComponents())
            overlay->setBounds (overlayArea);
    }

    if (constructed)
    {
        pluginProcessor.editorBounds.width = static_cast<float> (width);
        pluginProcessor.editorBounds.height = windowHeight;
    }
}

void Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: stores values and raises flags, nothing else.
    const auto value = ruleValue (newValue, false);

    for (auto* rule : dimRules)
    {
        for (const auto& condition : rule->conditions)
        {
            if (pluginProcessor.parameterHasId (parameterID, condition.parameterIndex))
            {
                rule->setValue (condition.parameterIndex, value);
                break;
            }
        }
    }

    for (auto& rule : switchRules)
    {
        if (pluginProcessor.parameterHasId (parameterID, rule->parameterIndex))
        {
            rule->setValue (value);
            break;
        }
    }
}

void Editor::readRuleValues()
{
    for (auto* rule : dimRules)
    {
        for (auto& condition : rule->conditions)
            condition.currentValue = ruleValue (pluginProcessor.getParameterValue (condition.parameterIndex), true);
        rule->dirty = true;
    }

    for (auto& rule : switchRules)
        rule->setValue (ruleValue (pluginProcessor.getParameterValue (rule->parameterIndex), true));

    applyRules();
}

void Editor::applyRules()
{
    for (auto* rule : dimRules)
        applyDimRule (*rule);
    for (auto& rule : switchRules)
        applySwitchRule (*rule);
}

void Editor::applyDimRule (ControlDimRule& rule)
{
    // Taken before the values are read: a change that lands meanwhile
    // raises the flag again and is applied on the next tick.
    if (! rule.dirty.exchange (false))
        return;

    const auto dimmed = rule.dimsTargets();
    for (auto target : rule.targets)
        if (auto* container = getContainer (target))
            container->setDimmed (dimmed);
}

void Editor::applySwitchRule (ControlSwitchRule& rule)
{
    if (! rule.dirty.exchange (false))
        return;

    for (auto index : rule.allControls())
        if (auto* container = getContainer (index))
            container->setVisible (false);
    for (auto index : rule.shownControls())
        if (auto* container = getContainer (index))
            container->setVisible (true);
}

void Editor::timerCallback()
{
    if (header->refreshPresetListIfChanged())
        selectPresetInBrowser();

    // The addresses are the build's, which the header took itself; nothing
    // supplies a latest version yet, so the update notice stays hidden.
    header->refresh();

    auto& undoManager = pluginProcessor.getUndoManager();
    header->getUndoButton().setEnabled (undoManager.canUndo());
    header->getRedoButton().setEnabled (undoManager.canRedo());

    refreshContainers();
    applyRules();
}

void Editor::refreshContainers()
{
    for (auto& [index, container] : containerMap)
    {
        container->applyPendingRepaint();
        if (container->needsTimerRefresh)
            container->refreshDisplay();
    }
}

void Editor::pageSelected (int32_t pageIndex)
{
    if (! isUsablePageIndex (pageIndex))
        return;
    showPage (pageIndex);
    pluginProcessor.editorPageIndex = pageIndex;
}

void Editor::openControlEditor (std::vector<ControlEditorRequest> requests)
{
    auto& tree = pluginProcessor.getParameterTree();
    std::vector<ControlEditorParameter::BoundRequest> bound;
    for (auto& request : requests)
    {
        if (request.parameter == nullptr)
            continue;
        if (auto* host = tree.getParameter (juce::String (request.parameter->id)))
            bound.emplace_back (host, request);
    }
    if (bound.empty())
        return;

    controlEditor->setRequests (std::move (bound));
    controlEditor->setVisible (true);
    controlEditor->toFront (true);
}

void Editor::refreshPresetLists()
{
    if (presetManager == nullptr)
        return;
    header->setPresetList (presetManager->getFilteredPresets());
    selectPresetInBrowser();
}

void Editor::selectPresetInBrowser()
{
    if (presetManager == nullptr)
        return;
    if (auto* selected = presetManager->getSelectedPreset())
        header->getBrowser().selectPreset (selected);
}

void Editor::directorySelected (PresetDirectory* directory)
{
    if (presetManager == nullptr)
        return;
    presetManager->setDirectoryFilter (directory);
    refreshPresetLists();
}

void Editor::loadPreset (Preset* preset)
{
    if (presetManager == nullptr)
        return;

    // A load whose file has vanished deletes that preset (and any other
    // whose file went with it): the header's and the browser's lists are
    // rebuilt before the call returns, so neither holds a deleted preset
    // until the next tick. The caller's pointer is not used again.
    const auto loaded = presetManager->loadPreset (preset);

    if (header->refreshPresetListIfChanged() || loaded)
        selectPresetInBrowser();
}

PresetActionResult Editor::savePreset (Preset* preset)
{
    if (presetManager == nullptr || preset == nullptr)
        return PresetActionResult::failure ("No preset is selected.");
    auto categories = presetManager->getCategories (preset);
    return savePresetAs (preset->name, std::move (categories));
}

PresetActionResult Editor::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    if (presetManager == nullptr || ! presetManager->savePresetAs (name, categories))
        return PresetActionResult::failure ("The preset could not be saved.");

    header->setPresetList (presetManager->getFilteredPresets());
    if (presetManager->selectPresetByName (name.toUpperCase(), true))
        selectPresetInBrowser();
    return PresetActionResult::success();
}

PresetActionResult Editor::deletePreset (Preset* preset)
{
    if (presetManager == nullptr || ! presetManager->deletePreset (preset))
        return PresetActionResult::failure ("The preset could not be deleted.");

    header->setPresetList (presetManager->getFilteredPresets());
    return PresetActionResult::success();
}

void Editor::setCategoryFilter (std::vector<juce::String> categories)
{
    if (presetManager == nullptr)
        return;
    presetManager->setCategoryFilter (std::move (categories));
    refreshPresetLists();
}

void Editor::setSearchText (juce::String text)
{
    if (presetManager == nullptr)
        return;
    presetManager->setSearchText (text);
    refreshPresetLists();
}

void Editor::favouritesChanged()
{
    refreshPresetLists();
    if (presetManager != nullptr)
        presetManager->saveFavourites();
}

void Editor::randomise()
{
    pluginProcessor.randomizeParameters();
}

void Editor::undo()
{
    auto& undoManager = pluginProcessor.getUndoManager();
    if (undoManager.canUndo())
        undoManager.undo();
}

void Editor::redo()
{
    auto& undoManager = pluginProcessor.getUndoManager();
    if (undoManager.canRedo())
        undoManager.redo();
}

void Editor::browserClosed()
{
    pluginProcessor.loadFavourites();
    refreshPresetLists();
}

UIContainer* Editor::getContainer (int index) const
{
    const auto found = containerMap.find (index);
    return found != containerMap.end() ? found->second.get() : nullptr;
}
