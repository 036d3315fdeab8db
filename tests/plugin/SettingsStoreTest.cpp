#include "SettingsStore.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

TEST (SettingsStore, LivesInTheUsersSettingsFolderAndNamesTheProduct)
{
    SettingsStore store;
    const auto expected = juce::File ("~/.config/KAVRON/KAVRON Vorlen FX/KAVRON Vorlen FX.settings");
    EXPECT_EQ (store.getFile(), expected);
    EXPECT_TRUE (expected.existsAsFile());
    EXPECT_EQ (SettingsStore().getProperties().getValue (SettingsStore::productKey), "KAVRON Vorlen FX");

    const auto options = SettingsStore::createOptions();
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsCompressedBinary);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE (options.commonToAllUsers);
}

TEST (SettingsStore, FavouritesWrittenByOneInstanceReachAnother)
{
    SettingsStore reader;
    {
        SettingsStore cleaner;
        cleaner.getProperties().removeValue (SettingsStore::favouritesKey);
        cleaner.save();
    }
    EXPECT_EQ (reader.loadFavourites(), "");

    // Written at once, not after the usual delay: the reader sees it while
    // the writer is still alive.
    SettingsStore writer;
    writer.saveFavourites ("K. DELAY/LONG ECHO\nUSER/MINE\n");
    EXPECT_EQ (reader.loadFavourites(), "K. DELAY/LONG ECHO\nUSER/MINE\n");

    // The processor's delegate side goes through the same store, and adds
    // to what is there.
    VorlenFXProcessor processor;
    processor.changeFavourites ({ { { "A. LOW PASS", "SOFT" }, true } });
    EXPECT_EQ (reader.loadFavourites(), "K. DELAY/LONG ECHO\nUSER/MINE\nA. LOW PASS/SOFT\n");
}
