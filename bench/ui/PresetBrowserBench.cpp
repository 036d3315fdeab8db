// The preset browser with 500 user presets beside the 143 factory ones:
//   PresetSearch/ours/<keystroke>       one keystroke of a search typed into
//                                       the browser's field: the manager
//                                       filters, the list is replaced and the
//                                       selection shown again (goal: 2 ms)
//   PresetSearch/reference/<keystroke>  the manager's filtering alone
//   PresetBrowserOpen/ours/0            showing the browser and painting its
//                                       first frame with every preset listed
//                                       (goal: 20 ms)
//   PresetBrowserOpen/reference/0       painting an empty panel of the same
//                                       size
// Every instance runs in a home folder of the bench's own.

#include "PresetBrowserDriver.h"

#include "PresetFolders.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int userPresetCount = 500;
const char* const typedSearch = "scanned 4";

// One processor with the user presets and a browser of editor size, made
// once for all the benchmarks and deleted while the framework shuts down.
struct BrowserRig : private juce::DeletedAtShutdown
{
    BrowserRig()
    {
        const auto folder = getUserDataFolder ("Presets");
        folder.createDirectory();

        for (int i = 0; i < userPresetCount; ++i)
            folder.getChildFile ("Scanned " + juce::String (i) + ".msprs")
                .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>DryWet</key><real>50</real></dict></plist>\n");

        processor = std::make_unique<VorlenFXProcessor>();
        processor->getPresetManager()->waitForBackgroundTasks();
        browser = std::make_unique<PresetBrowser> (std::vector<juce::String>(), false);
        browser->setBounds (0, 0, 860, 280);
        driver = std::make_unique<PresetBrowserDriver> (*processor->getPresetManager(), *browser);
    }

    ~BrowserRig() override
    {
        driver.reset();
        browser.reset();
        processor.reset();
    }

    ScopedHome home;
    std::unique_ptr<VorlenFXProcessor> processor;
    std::unique_ptr<PresetBrowser> browser;
    std::unique_ptr<PresetBrowserDriver> driver;
};

BrowserRig& rig()
{
    static auto* const instance = new BrowserRig();
    return *instance;
}

juce::String searchAt (int keystroke)
{
    return juce::String (typedSearch).substring (0, keystroke);
}

void searchReference (benchmark::State& state)
{
    auto& manager = *rig().processor->getPresetManager();
    const auto text = searchAt (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        manager.setSearchText (text);
        benchmark::DoNotOptimize (manager.getFilteredPresets());
    }

    manager.setSearchText ({});
}

void searchOurs (benchmark::State& state)
{
    auto& field = rig().browser->getSearchField();
    const auto text = searchAt (static_cast<int> (state.range (0)));
    const auto before = searchAt (static_cast<int> (state.range (0)) - 1);

    for (auto _ : state)
    {
        state.PauseTiming();
        field.setText (before, false);
        state.ResumeTiming();
        // The field's change notice, as it arrives after a keystroke.
        field.setText (text, false);
        field.onTextChange();
    }

    state.SetLabel (juce::String (rig().browser->getPresetModel().getNumRows()).toStdString() + " rows");
    field.setText ({}, false);
    field.onTextChange();
}

void openReference (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 860, 280, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xe6003d52));
        g.fillRoundedRectangle (0.0f, 0.0f, 860.0f, 280.0f, 4.2f);
    }
}

void openOurs (benchmark::State& state)
{
    auto& browser = *rig().browser;
    auto& driver = *rig().driver;
    juce::Image image (juce::Image::ARGB, 860, 280, true);

    for (auto _ : state)
    {
        state.PauseTiming();
        browser.setVisible (false);
        browser.setPresets ({});
        state.ResumeTiming();

        driver.refreshPresetLists();
        browser.setVisible (true);
        juce::Graphics g (image);
        browser.paintEntireComponent (g, true);
    }

    state.SetLabel (juce::String (browser.getPresetModel().getNumRows()).toStdString() + " rows");
}
} // namespace

BENCHMARK (searchReference)->Name ("PresetSearch/reference")->DenseRange (1, 9)->Unit (benchmark::kMicrosecond);
BENCHMARK (searchOurs)->Name ("PresetSearch/ours")->DenseRange (1, 9)->Unit (benchmark::kMicrosecond);
BENCHMARK (openReference)->Name ("PresetBrowserOpen/reference")->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK (openOurs)->Name ("PresetBrowserOpen/ours")->Arg (0)->Unit (benchmark::kMillisecond);
