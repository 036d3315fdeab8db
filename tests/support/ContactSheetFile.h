#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// <build tree>/contact-sheets/<name>.png; the test executable lies in
// <build tree>/tests.
inline juce::File contactSheetFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getParentDirectory()
        .getChildFile ("contact-sheets")
        .getChildFile (name + ".png");
}

// Writes a contact sheet to contactSheetFile (name), replacing an earlier one.
inline testing::AssertionResult writeContactSheet (const juce::Image& sheet, const juce::String& name)
{
    const auto file = contactSheetFile (name);
    const auto folder = file.getParentDirectory();
    if (! folder.createDirectory())
        return testing::AssertionFailure() << "cannot create " << folder.getFullPathName();

    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, stream))
        return testing::AssertionFailure() << "cannot write " << file.getFullPathName();

    return testing::AssertionSuccess();
}
