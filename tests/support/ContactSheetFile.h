/*
 * Writes a sheet into a contact-sheets folder and returns a gtest assertion result that names the
 * folder or file it could not create or write.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Writes a contact sheet as <build tree>/contact-sheets/<name>.png (the test
// executable lies in <build tree>/tests), replacing an earlier one.
inline testing::AssertionResult writeContactSheet (const juce::Image& sheet, const juce::String& name)
{
    // Two levels up from the executable file: first its own folder, then the build tree.
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getParentDirectory()
                            .getChildFile ("contact-sheets");
    if (! folder.createDirectory())
        return testing::AssertionFailure() << "cannot create " << folder.getFullPathName();

    const auto file = folder.getChildFile (name + ".png");
    // The stream would append to an earlier sheet, so that file is deleted first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, stream))
        return testing::AssertionFailure() << "cannot write " << file.getFullPathName();

    return testing::AssertionSuccess();
}
