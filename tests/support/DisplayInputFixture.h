#pragma once

// Included after the framework's headers: it brings in Xlib, whose macros
// (None, Bool, KeyPress) clash with names of gtest and the framework.
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include "XTestInput.h"

#include <string>

// The test display and its XTest input, for tests that show the built
// bundle's editor in a real window and drive it with real X events:
// connected once per suite, and a test fails at once without them. A
// derived SetUp calls this one first and returns on a fatal failure.
template <typename Base>
class DisplayInputFixture : public Base
{
protected:
    static void SetUpTestSuite()
    {
        display = TestDisplay::connect (displayError);

        if (display != nullptr)
            input = XTestInput::connect (inputError);
    }

    void SetUp() override
    {
        ASSERT_NE (display, nullptr) << displayError;
        ASSERT_NE (input, nullptr) << inputError;
    }

    static inline TestDisplay* display = nullptr;
    static inline ::Display* input = nullptr;
    static inline juce::String displayError;
    static inline std::string inputError;
};
