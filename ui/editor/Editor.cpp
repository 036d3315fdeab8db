/*
 * Puts the window together in a fixed order: value editor and page selector, header and its
 * actions, containers, then rules that take the container map, pages, overlays, and finally the
 * size. Parameter listening starts last, and the timer, when the design asks for one, drives
 * header, container and rule refreshes. Teardown reverses this: updates stop before anything is
 * freed, and containers go before the design that owns their sections. The page index and window
 * size are written back to the processor as they change.
 */
#include "ui/editor/Editor.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/editor/ControlRules.h"
#include "ui/editor/DesignControlsBuilder.h"
#include "ui/editor/HeaderActions.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/Section.h"
#include "ui/editor/keyboard/HostKeyboardFocus.h"
#include "ui/editor/overlays/ControlEditorOverlay.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include "ParameterList.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float controlEditorOpacity = 0.95f;

// Drops the fraction toward zero, so 682.9 becomes 682; used for the window size and most bounds.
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
    // Only checked in debug builds; both are dereferenced below without further tests.
    jassert (design != nullptr && builder != nullptr);

    // The value editor and page selector exist before the containers are built with this editor as
    // their delegate, and before addPages and addOverlays use them.
    createControlEditor();
    createPageSelector();

    pluginProcessor.getKernel().editorOpen = true;

    design->createHeader (pluginProcessor.getProductIdentifier());
    // Owned by the design; this pointer is cleared in the destructor before the design goes.
    header = design->header.get();
    headerActions = std::make_unique<HeaderActions> (*header, pluginProcessor);

    // Building takes ready-made containers out of the design's descriptors and gives the
    // descriptors their section colours, so the rules are made only once the map is complete.
    containerMap = DesignControlsBuilder (*design, pluginProcessor).build (*builder, *this);
    builder.reset();
    rules = std::make_unique<ControlRules> (*design, pluginProcessor, containerMap);

    // A rate of 25 gives a 40 ms tick; below 1 there is no timer, and neither containers, header
    // nor rules refresh.
    if (const auto rate = design->getRefreshRate(); rate >= 1)
        startTimer (1000 / rate);

    // Pages are added before the overlays, so the overlays, added later, lie above them.
    addPages();
    addOverlays();
    headerActions->showPresets();

    rules->readValues();
    // setSize here calls resized, which does not yet record the size because constructed is still
    // false.
    sizeWindow();
    headerActions->refreshPresetLists();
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
    // Runs before the flag is lowered and before any member is freed.
    stopUpdates();
    pluginProcessor.getKernel().editorOpen = false;

    // The containers leave the sections they sit in before the design,
    // which owns the sections and pages, goes.
    containerMap.clear();
    rules.reset();
    headerActions.reset();
    header = nullptr;
    design.reset();
    pageSelector.reset();
    controlEditor.reset();
}

void Editor::startListening()
{
    // A second call would add every identifier to listenedIds again.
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
        // Only identifiers the tree knows are registered and recorded, so stopUpdates removes
        // exactly these.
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
    // Cleared so a second call removes nothing and only stops a stopped timer.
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
    // Colours are 0xAARRGGBB, all with full alpha.
    look.onTextColour = 0xff1d1d1d;
    look.offTextColour = 0xffffffff;
    look.onFillColour = 0xffeee2df;
    look.offFillColour = 0xff00b8f8;
    look.square = false;
    look.outline = false;
    look.darkFillWhenOff = true;
    look.smallText = true;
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

    // With one page there is no selector to pick from; resized also sizes it only for two or more.
    if (names.size() >= 2)
    {
        pageSelector->setPages (names, pluginProcessor.editorPageIndex);
        addAndMakeVisible (*pageSelector);
    }

    showPage (pluginProcessor.editorPageIndex);
}

bool Editor::isUsablePageIndex (int32_t pageIndex) const
{
    // The sign test comes before the cast, so -1 fails instead of wrapping to a huge size.
    return pageIndex >= 0 && static_cast<size_t> (pageIndex) < design->pages.size();
}

void Editor::showPage (int32_t pageIndex)
{
    if (! isUsablePageIndex (pageIndex))
        return;

    // addAndMakeVisible takes each section off its previous parent, so the page shown gets every
    // section it lists.
    auto* shown = design->pages[static_cast<size_t> (pageIndex)];
    // A section listed on several pages moves to the page shown.
    for (auto& cell : shown->cells)
        shown->addAndMakeVisible (*cell.section);

    for (auto* page : design->pages)
        page->setVisible (page == shown);
}

std::vector<juce::Component*> Editor::overlayComponents()
{
    // The same list serves for adding and for bounds, so every overlay is both added and laid out.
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
        // Hides an overlay that was already visible too.
        overlay->setVisible (false);
    }
}

void Editor::sizeWindow()
{
    const auto baseWidth = static_cast<float> (design->baseWidth);
    const auto baseHeight = static_cast<float> (design->baseHeight);

    // The host cannot resize the window; a corner resizer in the window can.
    setResizable (false, true);
    // With minScale 0.5 and a base of 1200 by 800 the smallest window is 600 by 400.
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

    // A restored size returns before the reference height is set and before the bounds are
    // rewritten.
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
    // With a reference of 682.67 and a window 1365 high, s is about 2; a zero reference makes
    // every strip zero.
    const auto s = UIScale::referenceHeight > 0.0f ? windowHeight / UIScale::referenceHeight : 0.0f;

    UIScale::currentHeight = windowHeight;

    const auto headerHeight = s * UIScale::headerHeight;
    const auto selectorHeight = s * UIScale::pageSelectorHeight;
    const auto bottomBarHeight = s * UIScale::bottomBarHeight;

    if (header != nullptr)
        header->setBounds (0, 0, width, truncated (headerHeight));

    // Pages start below the selector's strip and stop above the bottom bar; the strip is reserved
    // even when only one page exists.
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
        // Overlays span from under the header to above the bottom bar, selector strip included,
        // with rounding rather than truncation.
        const juce::Rectangle<int> overlayArea (0,
                                                static_cast<int> (std::lround (headerHeight)),
                                                width,
                                                std::max (0, static_cast<int> (std::lround (windowHeight - headerHeight - bottomBarHeight))));
        for (auto* overlay : overlayComponents())
            overlay->setBounds (overlayArea);
    }

    // Recorded only after construction, so host or user resizes are remembered but sizing in the
    // constructor is left to sizeWindow.
    if (constructed)
    {
        pluginProcessor.editorBounds.width = static_cast<float> (width);
        pluginProcessor.editorBounds.height = windowHeight;
    }
}

void Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: the rules store the value and raise their flags.
    rules->storeValue (parameterID, newValue);
}

void Editor::timerCallback()
{
    // Header, then containers, then the rules, which apply values stored since the last tick.
    headerActions->refresh();
    refreshContainers();
    rules->apply();
}

void Editor::refreshContainers()
{
    for (auto& [index, container] : containerMap)
    {
        container->applyPendingRepaint();
        // Every container applies its pending repaint; only those asking for it redraw their
        // display on each tick.
        if (container->needsTimerRefresh)
            container->refreshDisplay();
    }
}

void Editor::pageSelected (int32_t pageIndex)
{
    if (! isUsablePageIndex (pageIndex))
        return;
    showPage (pageIndex);
    // Stored only for a page that was really shown.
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
        // Requests with no parameter, or whose identifier the tree lacks, are dropped; with none
        // left the overlay stays as it was.
        if (auto* host = tree.getParameter (juce::String (request.parameter->id)))
            bound.emplace_back (host, request);
    }
    if (bound.empty())
        return;

    controlEditor->setRequests (std::move (bound));
    controlEditor->setVisible (true);
    controlEditor->toFront (true);
}

UIContainer* Editor::getContainer (int index) const
{
    // Null for an index with no container.
    return findContainer (containerMap, index);
}
