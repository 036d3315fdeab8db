#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

// A contact sheet as a check: the sheet is written into the build tree
// (contactSheetFile) and compared with its reference, <name>.png in the
// references folder of the source tree. A visible change fails and leaves
// <name>-difference.png beside the sheet. With VORLEN_UPDATE_REFERENCES=1
// in the environment the sheet becomes the new reference instead.
testing::AssertionResult matchesReferenceSheet (const juce::Image& sheet, const juce::String& name);
