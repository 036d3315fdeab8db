#include "ui/editor/HeaderActions.h"

#include "ui/editor/PluginHeader.h"

#include "PluginProcessor.h"
#include "PresetSaveResult.h"

namespace
{
PresetActionResult actionResultOf (PresetSaveResult saved)
{
    using Outcome = PresetSaveResult::Outcome;

    switch (saved.outcome)
    {
        case Outcome::saved:
            return PresetActionResult::success();
        case Outcome::fileGone:
            return PresetActionResult::failure ("This preset's file has gone. Use SAVE AS... to keep the sound.");
        case Outcome::nameAmbiguous:
            return PresetActionResult::failure ("Several presets have this name. Type another.");
        case Outcome::notSaved:
            break;
    }

    return PresetActionResult::failure ("The preset could not be saved.");
}
} // namespace

HeaderActions::HeaderActions (PluginHeader& headerToServe, PluginProcessor& processorToUse)
    : header (headerToServe)
    , processor (processorToUse)
    , presetManager (processorToUse.getPresetManager())
{
    header.presetManager = presetManager;
    if (presetManager != nullptr)
    {
        header.getBrowser().getCategoriesSelector().setSelected (presetManager->getCategoryFilter());
        header.showCurrentPresetName();
    }
    header.delegate = this;
}

HeaderActions::~HeaderActions()
{
    header.delegate = nullptr;
}

void HeaderActions::showPresets()
{
    if (presetManager == nullptr)
        return;
    header.getBrowser().setDirectories (presetManager->getDirectories());
    header.setPresetList (presetManager->getFilteredPresets());
}

void HeaderActions::refreshPresetLists()
{
    if (presetManager == nullptr)
        return;
    header.setPresetList (presetManager->getFilteredPresets());
    selectPresetInBrowser();
}

void HeaderActions::refresh()
{
    const auto listRebuilt = header.refreshPresetListIfChanged();

    if (listRebuilt || (presetManager != nullptr && presetManager->currentChanged.load()))
        selectPresetInBrowser();

    if (header.getBrowser().isVisible())
        followStoredFavourites();

    // The addresses are the build's, which the header took itself; nothing
    // supplies a latest version yet, so the update notice stays hidden.
    header.refresh();

    auto& undoManager = processor.getUndoManager();
    header.getUndoButton().setEnabled (undoManager.canUndo());
    header.getRedoButton().setEnabled (undoManager.canRedo());
}

void HeaderActions::selectPresetInBrowser()
{
    // With none current the browser shows none either: the preset it
    // showed may be one the catalogue has just deleted.
    if (presetManager == nullptr)
        return;

    presetManager->currentChanged = false;
    header.getBrowser().selectPreset (presetManager->getCurrentPreset());
}

void HeaderActions::directorySelected (PresetDirectory* directory)
{
    if (presetManager == nullptr)
        return;
    presetManager->setDirectoryFilter (directory);
    refreshPresetLists();
}

void HeaderActions::loadPreset (Preset* preset)
{
    if (presetManager == nullptr)
        return;

    // A load whose file cannot be opened deletes that preset (and any other
    // that cannot be opened either): the header's and the browser's lists
    // are rebuilt, and the current preset shown, before the call returns,
    // so neither holds a deleted preset until the next tick. The caller's
    // pointer is not used again.
    presetManager->loadPreset (preset);
    header.refreshPresetListIfChanged();
    selectPresetInBrowser();
}

PresetActionResult HeaderActions::savePreset (Preset* preset)
{
    if (presetManager == nullptr || preset == nullptr)
        return PresetActionResult::failure ("No preset is selected.");

    // The manager writes the preset's own file and keeps it current.
    const auto result = actionResultOf (presetManager->savePreset (preset));

    if (result.succeeded)
        refreshPresetLists();

    return result;
}

PresetActionResult HeaderActions::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    if (presetManager == nullptr)
        return PresetActionResult::failure ("The preset could not be saved.");

    const auto result = actionResultOf (presetManager->savePresetAs (name, categories));

    if (! result.succeeded)
        return result;

    header.setPresetList (presetManager->getFilteredPresets());
    presetManager->selectPresetByName (name.toUpperCase(), true);
    selectPresetInBrowser();
    return result;
}

PresetActionResult HeaderActions::deletePreset (Preset* preset)
{
    if (presetManager == nullptr || ! presetManager->deletePreset (preset))
        return PresetActionResult::failure ("The preset could not be deleted.");

    header.setPresetList (presetManager->getFilteredPresets());
    selectPresetInBrowser();
    return PresetActionResult::success();
}

void HeaderActions::setCategoryFilter (std::vector<juce::String> categories)
{
    if (presetManager == nullptr)
        return;
    presetManager->setCategoryFilter (std::move (categories));
    refreshPresetLists();
}

void HeaderActions::setSearchText (juce::String text)
{
    if (presetManager == nullptr)
        return;
    presetManager->setSearchText (text);
    refreshPresetLists();
}

void HeaderActions::favouritesChanged()
{
    // The save brings back what other instances stored meanwhile, which
    // the lists then show too.
    if (presetManager != nullptr)
        presetManager->saveFavourites();
    refreshPresetLists();
}

void HeaderActions::randomise()
{
    processor.randomizeParameters();
}

void HeaderActions::undo()
{
    auto& undoManager = processor.getUndoManager();
    if (undoManager.canUndo())
        undoManager.undo();
}

void HeaderActions::redo()
{
    auto& undoManager = processor.getUndoManager();
    if (undoManager.canRedo())
        undoManager.redo();
}

void HeaderActions::followStoredFavourites()
{
    // A look at the settings file's time and size: cheap, but no need to
    // take it at every tick.
    constexpr juce::uint32 intervalMs = 250;
    const auto now = juce::Time::getMillisecondCounter();

    if (now - lastFavouritesLook < intervalMs)
        return;

    lastFavouritesLook = now;

    if (processor.followStoredFavourites())
        refreshPresetLists();
}

void HeaderActions::browserOpened()
{
    // Other instances may have changed the favourites since this browser
    // last showed them.
    processor.loadFavourites();
    refreshPresetLists();
    lastFavouritesLook = juce::Time::getMillisecondCounter();
}

void HeaderActions::browserClosed()
{
    processor.loadFavourites();
    refreshPresetLists();
}
