// A host's display scale (IPlugViewContentScaleSupport) reaches the built
// bundle's editor before or after its view is attached, as the VST3 rules
// allow either: the view's window takes the scaled size and shows the whole
// editor drawn at that scale, read back from the screen, every time.
//
// Needs an X display: CTest runs these under the Xvfb its fixture starts.

#include "TemporaryHome.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include "HostFrameWindow.h"
#include "HostRunLoop.h"
#include "RawPluginInstance.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

using namespace Steinberg;

namespace
{
constexpr int baseWidth = 860, baseHeight = 330;
constexpr int runs = 10;

long long millisecondsNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

struct ScaleCase
{
    float scale;
    bool beforeAttaching;
};

std::string caseName (const testing::TestParamInfo<ScaleCase>& info)
{
    const auto percent = std::to_string (static_cast<int> (std::lround (info.param.scale * 100.0f)));
    return percent + (info.param.beforeAttaching ? "PercentBeforeAttaching" : "PercentAfterAttaching");
}

// The largest share of nearly black pixels in any cell of a 4 x 4 grid over
// the picture: the editor draws none, a part of the window it has not drawn
// is black.
double largestBlackShare (const juce::Image& picture)
{
    if (! picture.isValid())
        return 1.0;

    constexpr int cells = 4;
    double largest = 0.0;

    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
        {
            const auto cell = picture.getBounds().getProportion (juce::Rectangle<float> (float (column) / cells, float (row) / cells, 1.0f / cells, 1.0f / cells));
            int black = 0;

            for (int y = cell.getY(); y < cell.getBottom(); ++y)
                for (int x = cell.getX(); x < cell.getRight(); ++x)
                {
                    const auto pixel = picture.getPixelAt (x, y);
                    black += std::max ({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() }) < 12 ? 1 : 0;
                }

            largest = std::max (largest, double (black) / double (cell.getWidth() * cell.getHeight()));
        }

    return largest;
}

// The mean difference of the colour channels of two pictures of one size.
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || a.getBounds() != b.getBounds())
        return 255.0;

    double difference = 0.0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            difference += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }

    return difference / (3.0 * a.getWidth() * a.getHeight());
}

class LinuxHostWindowScale : public testing::TestWithParam<ScaleCase>
{
protected:
    static void SetUpTestSuite()
    {
        home = useTemporaryHome();
        displayError.clear();

        if (TestDisplay::connect (displayError) != nullptr)
            host = XOpenDisplay (nullptr);
    }

    void SetUp() override
    {
        ASSERT_TRUE (displayError.isEmpty()) << displayError;
        ASSERT_NE (host, nullptr);
    }

    // The host's loop: the plug-in's descriptors and timers, the host's own
    // X events (dropped) and the view's resize requests granted, until the
    // condition holds or 30 s have passed.
    template <typename Condition>
    bool serveUntil (HostFrameWindow& window, Condition condition)
    {
        const auto end = millisecondsNow() + 30000;

        while (! condition())
        {
            if (millisecondsNow() > end)
                return false;

            runLoop.serve (10, ConnectionNumber (host));

            while (XPending (host) > 0)
            {
                XEvent event;
                XNextEvent (host, &event);
            }

            window.grantPendingResize();
        }

        return true;
    }

    // The view's window once it has the size given and shows a whole
    // picture that has held still for 300 ms (the editor fills in its
    // controls' values after its first picture); invalid when that does not
    // come within the deadline (the reason in failure).
    juce::Image wholePicture (HostFrameWindow& window, int width, int height, std::string& failure)
    {
        juce::String error;
        auto* display = TestDisplay::connect (error);
        juce::Image previous, latest;
        auto lastChange = millisecondsNow();
        const auto shown = serveUntil (window, [&]
                                       {
                                           int shownWidth = 0, shownHeight = 0;

                                           if (! window.getPluginWindowSize (shownWidth, shownHeight) || shownWidth != width || shownHeight != height)
                                           {
                                               failure = "the window is " + std::to_string (shownWidth) + " x " + std::to_string (shownHeight)
                                                         + ", not " + std::to_string (width) + " x " + std::to_string (height);
                                               return false;
                                           }

                                           latest = display->grab ({ window.getScreenX(), window.getScreenY(), width, height });

                                           if (! previous.isValid() || meanDifference (latest, previous) != 0.0)
                                           {
                                               previous = latest;
                                               lastChange = millisecondsNow();
                                           }

                                           const auto still = millisecondsNow() - lastChange >= 300;
                                           const auto black = largestBlackShare (latest);
                                           failure = std::to_string (int (black * 100.0)) + " % of a part of the window is black";
                                           return still && black < 0.01; });

        return shown ? latest : juce::Image();
    }

    // A new instance's view in a window of the host, the display scale given
    // to it before or after attaching it: its whole picture at the scaled
    // size.
    juce::Image openAtScale (float scale, bool beforeAttaching, std::string& failure)
    {
        RawPluginInstance instance;
        failure = instance.load();

        if (! failure.empty())
            return {};

        HostFrameWindow window (host, runLoop);
        auto* view = instance.createView();
        IPlugViewContentScaleSupport* scaleSupport = nullptr;

        if (view == nullptr || view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaleSupport)) != kResultOk)
        {
            failure = "the view takes no display scale";

            if (view != nullptr)
                view->release();

            return {};
        }

        bool scaled = ! beforeAttaching || scaleSupport->setContentScaleFactor (scale) == kResultTrue;
        const auto attached = window.attach (view);
        scaled = scaled && (beforeAttaching || scaleSupport->setContentScaleFactor (scale) == kResultTrue);
        scaleSupport->release();

        if (! attached)
        {
            view->release();
            failure = "the view could not be attached";
            return {};
        }

        if (! scaled)
        {
            failure = "the view refused the display scale";
            return {};
        }

        const auto width = int (std::lround (baseWidth * scale)), height = int (std::lround (baseHeight * scale));
        int madeWidth = 0, madeHeight = 0;

        // A scale given first makes the window at its size, with no round
        // trip through the host to grow it.
        if (beforeAttaching && (! window.getPluginWindowSize (madeWidth, madeHeight) || madeWidth != width || madeHeight != height))
        {
            failure = "the window was made at " + std::to_string (madeWidth) + " x " + std::to_string (madeHeight);
            return {};
        }

        auto picture = wholePicture (window, width, height, failure);
        window.detach();
        runLoop.serve (10);
        return picture;
    }

    static inline std::string home;
    static inline ::Display* host = nullptr;
    static inline juce::String displayError;

    HostRunLoop runLoop;
};
} // namespace

TEST_P (LinuxHostWindowScale, ShowsTheWholeEditorAtTheScale)
{
    const auto [scale, beforeAttaching] = GetParam();

    // The editor at its base size, as every picture at a scale should look
    // once brought back to that size.
    juce::Image base;
    {
        RawPluginInstance instance;
        const auto error = instance.load();
        ASSERT_TRUE (error.empty()) << error;
        HostFrameWindow window (host, runLoop);
        ASSERT_TRUE (window.attach (instance.createView()));
        std::string failure;
        base = wholePicture (window, baseWidth, baseHeight, failure);
        ASSERT_TRUE (base.isValid()) << "at the base size " << failure;
        window.detach();
    }

    for (int run = 1; run <= runs; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run) + " of " + std::to_string (runs));
        std::string failure;
        const auto picture = openAtScale (scale, beforeAttaching, failure);
        ASSERT_TRUE (picture.isValid()) << "after 30 s " << failure;
        // Drawn at the scale, not at the base size in a corner nor
        // stretched from it: brought back to the base size it matches.
        EXPECT_LT (meanDifference (picture.rescaled (baseWidth, baseHeight, juce::Graphics::highResamplingQuality), base), 6.0);
    }
}

INSTANTIATE_TEST_SUITE_P (LinuxHostWindowDisplayScales, LinuxHostWindowScale, testing::Values (ScaleCase { 2.0f, true }, ScaleCase { 1.5f, true }, ScaleCase { 2.0f, false }, ScaleCase { 1.5f, false }), caseName);
