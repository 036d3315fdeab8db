// Every seed and regression input of the fuzz targets, replayed through
// the real processor: a target aborts the process when a promise breaks.
// And that it does: a settings file target whose round trip is broken on
// purpose aborts.

#include "FavouritesText.h"
#include "FuzzTarget.h"
#include "HostileInputSupport.h"
#include "SettingsFileTarget.h"

namespace
{
using namespace hostile_test;

class FuzzRegressionTest : public HostileHomeTest
    , public ::testing::WithParamInterface<std::string>
{
};

TEST_P (FuzzRegressionTest, SeedsAndRegressionsRunClean)
{
    const auto target = FuzzTarget::create (GetParam());
    ASSERT_NE (target, nullptr);

    for (const auto* kind : { "corpus", "regressions" })
    {
        const auto inputs = fuzzInputs (kind, GetParam());
        EXPECT_FALSE (inputs.empty()) << kind;

        for (const auto& entry : inputs)
        {
            // Named, not bound: a lambda may not capture a structured binding.
            const auto& name = entry.first;
            const auto& input = entry.second;
            SCOPED_TRACE (name);
            finishWithin (60.0, name.c_str(), [&]
                          { target->run (reinterpret_cast<const uint8_t*> (input.data()), input.size()); });
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Targets, FuzzRegressionTest, ::testing::ValuesIn (FuzzTarget::names()), [] (const auto& info)
                          {
                              auto name = info.param;
                              name.erase (std::remove (name.begin(), name.end(), '-'), name.end());
                              return name; });

// A favourites text naming every user preset of an awkward name, and
// favourites of presets that are not listed whose names need escaping.
std::string favouritesOfAwkwardNames()
{
    std::vector<FavouritesText::Entry> entries { { "K. DELAY", "LINE\nFEED" }, { "K. DELAY", "HALF/HALF" }, { "K. DELAY", "SAY \"HI\"" } };

    for (const auto& name : SettingsFileTarget::awkwardPresetNames())
        entries.emplace_back ("USER", name.toUpperCase());

    return FavouritesText::write (entries).toStdString();
}

void runWithWrittenFavourites (const std::string& input, const std::function<juce::String (const juce::String&)>& corruption)
{
    SettingsFileTarget target;
    target.corruptWrittenFavourites (corruption);
    target.run (reinterpret_cast<const uint8_t*> (input.data()), input.size());
}

using SettingsFileRoundTripTest = HostileHomeTest;

TEST_F (SettingsFileRoundTripTest, AFavouritesTextChangedBetweenWritingAndReadingIsReported)
{
    // The child runs this test again from the start, not a fork of a
    // process whose threads (the preset scan's) would be lost.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const auto input = favouritesOfAwkwardNames();

    const std::vector<std::pair<const char*, std::function<juce::String (const juce::String&)>>> faults {
        { "line feeds left unescaped", [] (const juce::String& text)
          { return text.replace ("\\n", "\n"); } },
        { "slashes left unescaped", [] (const juce::String& text)
          { return text.replace ("\\/", "/"); } },
        { "quotes lost", [] (const juce::String& text)
          { return text.removeCharacters ("\""); } },
        { "the last line lost", [] (const juce::String& text)
          { return text.trimEnd().upToLastOccurrenceOf ("\n", true, false); } },
    };

    // Untouched, the same input goes round clean.
    runWithWrittenFavourites (input, nullptr);

    for (const auto& [name, fault] : faults)
    {
        SCOPED_TRACE (name);
        EXPECT_DEATH (runWithWrittenFavourites (input, fault), "fuzz target: the favourites read back are not those written");
    }
}
} // namespace
