// User preset folders holding what no preset file should be: FIFOs, links
// to devices, huge sparse files, hostile XML. Creation, the category scan,
// loading and saving must neither hang nor read without bound nor touch
// anything outside the preset folder.

#include "HostileInputSupport.h"
#include "InputGuard.h"
#include "ProcessorTestSupport.h"

#include <filesystem>

namespace
{
using namespace hostile_test;

constexpr uint64_t threeGigabytes = 3ull * 1024 * 1024 * 1024;
// Laid out one element per line, as the category scan expects.
const juce::String goodPreset = "<plist version=\"1.0\">\n<dict>\n<key>Categories</key>\n<array>\n<string>bass</string>\n</array>\n"
                                "<key>DryWet</key>\n<real>42</real>\n</dict>\n</plist>\n";

const std::string readablePresetRegression = "real-rounding-to-zero.msprs";

class HostilePresetFolderTest : public HostileHomeTest
{
protected:
    void SetUp() override
    {
        HostileHomeTest::SetUp();
        ASSERT_TRUE (outside().getChildFile ("victim.msprs").replaceWithText (goodPreset));
    }

    // The preset folder (and the legacy folder above it) filled with every
    // kind of hostile entry; returns the names of the regular files among
    // them, which are listed but never load.
    std::vector<juce::String> fillWithHostileEntries()
    {
        const auto folder = userPresetFolder();
        makeFifo (folder.getChildFile ("Fifo.msprs"));
        makeFifo (productFolder().getChildFile ("Legacy Fifo.msprs"));
        makeLink (folder.getChildFile ("Zero.msprs"), "/dev/zero");
        makeLink (folder.getChildFile ("Dangling.msprs"), outside().getChildFile ("missing").getFullPathName());
        makeLink (folder.getChildFile ("To Fifo.msprs"), folder.getChildFile ("Fifo.msprs").getFullPathName());
        makeSparseFile (folder.getChildFile ("Huge.msprs"), threeGigabytes);
        makeSparseFile (folder.getChildFile ("Just Over.msprs"), InputGuard::maximumTextBytes + 1);
        folder.getChildFile ("Fifo Dtd.msprs").replaceWithText ("<!DOCTYPE plist SYSTEM \"" + folder.getChildFile ("Fifo.msprs").getFullPathName() + "\"><plist><dict><key>&x;</key></dict></plist>");

        std::vector<juce::String> refused { "HUGE", "JUST OVER", "FIFO DTD" };

        for (const auto& [name, text] : fuzzInputs ("regressions", "preset-file"))
        {
            const auto file = folder.getChildFile (name);
            file.replaceWithData (text.data(), text.size());

            // Readable presets among the regression inputs: one value, and
            // categories in layouts of every kind.
            if (name != readablePresetRegression && name.rfind ("categories-", 0) != 0)
                refused.push_back (file.getFileNameWithoutExtension().toUpperCase());
        }

        return refused;
    }
};

TEST_F (HostilePresetFolderTest, CreationListsWhatItCanReadAndNeverBlocks)
{
    const auto refused = fillWithHostileEntries();
    ASSERT_TRUE (userPresetFolder().getChildFile ("Good.msprs").replaceWithText (goodPreset));
    const auto outsideBefore = snapshot (outside());

    const auto readBefore = bytesReadSoFar();
    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    const auto defaults = normalisedValues (*processor);
    finishWithin (30.0, "the category scan", [&]
                  { manager.waitForBackgroundTasks(); });
    EXPECT_LT (bytesReadSoFar() - readBefore, 16u * InputGuard::maximumTextBytes);

    auto* good = findPreset (manager, "GOOD");
    ASSERT_NE (good, nullptr);
    EXPECT_EQ (manager.getCategories (good), std::vector<juce::String> { "bass" });

    for (const auto* name : { "FIFO", "LEGACY FIFO", "ZERO", "DANGLING", "TO FIFO" })
        EXPECT_EQ (findPreset (manager, name), nullptr) << name << " is no preset file";

    // Regular files are listed (they may be repaired or deleted from the
    // browser) but carry no categories, and load as the defaults, as any
    // file that is no preset does.
    ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));

    for (const auto& name : refused)
    {
        SCOPED_TRACE (name);
        auto* preset = findPreset (manager, name);
        ASSERT_NE (preset, nullptr);
        EXPECT_TRUE (manager.getCategories (preset).empty());
        finishWithin (30.0, "loading a refused preset", [&]
                      { EXPECT_TRUE (manager.loadPreset (preset)); });
        EXPECT_EQ (normalisedValues (*processor), defaults);
    }

    ASSERT_TRUE (manager.loadPreset (good));
    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 42.0f);
    EXPECT_EQ (snapshot (outside()), outsideBefore);
}

TEST_F (HostilePresetFolderTest, EveryInstanceComesUpPromptlyOverHostileFiles)
{
    fillWithHostileEntries();

    // The files stay in the folder: every later instance meets them again.
    for (int instance = 0; instance < 3; ++instance)
    {
        SCOPED_TRACE (instance);
        std::unique_ptr<VorlenFXProcessor> processor;
        // A bound against a hang, not a measurement: creation takes a
        // fraction of a second, but a sanitized build on a busy machine may
        // take many times that.
        finishWithin (30.0, "creating a processor over hostile preset files", [&]
                      { processor = std::make_unique<VorlenFXProcessor>(); });
        finishWithin (30.0, "the category scan over hostile preset files", [&]
                      { processor->getPresetManager()->waitForBackgroundTasks(); });
    }
}

TEST_F (HostilePresetFolderTest, AValueThatRoundsToZeroLoadsAsZeroThenClamps)
{
    const auto regression = fuzzInputs ("regressions", "preset-file");
    const auto readable = std::find_if (regression.begin(), regression.end(), [] (const auto& input)
                                        { return input.first == readablePresetRegression; });
    ASSERT_NE (readable, regression.end());
    ASSERT_TRUE (userPresetFolder().getChildFile ("Tiny.msprs").replaceWithData (readable->second.data(), readable->second.size()));

    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    setPlainValue (*processor, "DryWet", 70.0f);
    ASSERT_TRUE (manager.loadPreset (findPreset (manager, "TINY")));
    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "SequencerLength"), hostParameter (*processor, "SequencerLength").getNormalisableRange().start);
}

TEST_F (HostilePresetFolderTest, SavesNeverWriteThroughLinks)
{
    const auto folder = userPresetFolder();
    const auto escaped = outside().getChildFile ("written-through-link.msprs");
    makeLink (folder.getChildFile (".My Preset.msprs.tmp"), escaped.getFullPathName());
    makeLink (folder.getChildFile ("Linked.msprs"), outside().getChildFile ("victim.msprs").getFullPathName());
    const auto outsideBefore = snapshot (outside());

    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    setPlainValue (*processor, "DryWet", 77.0f);

    ASSERT_TRUE (manager.savePresetAs ("My Preset", {}));
    ASSERT_TRUE (manager.savePresetAs ("Linked", {}));

    EXPECT_FALSE (escaped.exists());
    EXPECT_EQ (snapshot (outside()), outsideBefore);

    for (const auto* name : { "My Preset.msprs", "Linked.msprs" })
    {
        const auto file = folder.getChildFile (name);
        EXPECT_FALSE (file.isSymbolicLink()) << name;
        EXPECT_TRUE (file.loadFileAsString().contains ("<real>77</real>")) << name;
    }

    // Deleting a preset whose file is a link removes the link only.
    makeLink (folder.getChildFile ("Linked Again.msprs"), outside().getChildFile ("victim.msprs").getFullPathName());
    ASSERT_TRUE (manager.savePresetAs ("Unrelated", {}));
    ASSERT_TRUE (manager.deletePreset (findPreset (manager, "LINKED AGAIN")));
    EXPECT_FALSE (folder.getChildFile ("Linked Again.msprs").isSymbolicLink());
    EXPECT_EQ (snapshot (outside()), outsideBefore);
}
} // namespace
