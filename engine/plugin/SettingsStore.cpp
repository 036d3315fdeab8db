#include "SettingsStore.h"

SettingsStore::SettingsStore()
    : properties (std::make_unique<juce::PropertiesFile> (createOptions()))
{
    properties->setValue (productKey, productName);
    properties->saveIfNeeded();
}

SettingsStore::~SettingsStore()
{
    properties->saveIfNeeded();
}

juce::PropertiesFile::Options SettingsStore::createOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
#if JUCE_LINUX || JUCE_BSD
    // On these systems the framework puts the folder straight into the home
    // folder; keep it with the other per-user settings instead.
    options.folderName = juce::String (".config/KAVRON/") + productName;
#else
    options.folderName = juce::String ("KAVRON/") + productName;
#endif
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.millisecondsBeforeSaving = 3000;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    return options;
}

void SettingsStore::saveFavourites (const juce::String& text)
{
    properties->setValue (favouritesKey, text);
    // saveIfNeeded holds the store's lock while it checks and writes.
    properties->saveIfNeeded();
}

juce::String SettingsStore::loadFavourites()
{
    properties->reload();
    return properties->getValue (favouritesKey);
}
