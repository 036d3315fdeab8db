// A host's display scale (IPlugViewContentScaleSupport) reaches the built
// bundle's editor before or after its view is attached, as the VST3 rules
// allow either: the view's window takes the scaled size and shows the whole
// editor drawn at that scale, read back from the screen, every time.
//
// Needs an X display: CTest runs these under the Xvfb its fixture starts.

#include "EditorSpots.h"
#include "Eventually.h"
#include "TemporaryHome.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include "HostFrameWindow.h"
#include "HostRunLoop.h"
#include "RawPluginInstance.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Steinberg;

namespace
{
using EditorSpots::baseHeight;
using EditorSpots::baseWidth;

constexpr int runs = 10;

// The scaled editors open at the top of the screen, the editor at its base
// size below the largest of them, so neither covers the other.
constexpr int scaledX = 10, scaledY = 20;
constexpr int referenceX = 10, referenceY = 720;

// How far a scaled picture brought back to the base size may stray from the
// editor drawn at that size: the rescaling blurs its lines and text.
constexpr double largestMeanDifference = 6.0;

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
    // X events (dropped) and the views' resize requests granted, until the
    // condition holds or the deadline has passed.
    template <typename Condition>
    bool serveUntil (Condition condition)
    {
        return stepUntil (condition, [this]
                          {
                              runLoop.serve (10, ConnectionNumber (host));

                              while (XPending (host) > 0)
                              {
                                  XEvent event;
                                  XNextEvent (host, &event);
                              }

                              for (auto* window : { reference.get(), scaled })
                                  if (window != nullptr)
                                      window->grantPendingResize(); });
    }

    // What the screen shows of window at the size given: invalid, with the
    // reason in failure, while the window has another size or a part of it
    // is still black.
    static juce::Image wholePicture (const HostFrameWindow& window, int width, int height, std::string& failure)
    {
        int shownWidth = 0, shownHeight = 0;

        if (! window.getPluginWindowSize (shownWidth, shownHeight) || shownWidth != width || shownHeight != height)
        {
            failure = "the window is " + std::to_string (shownWidth) + " x " + std::to_string (shownHeight)
                      + ", not " + std::to_string (width) + " x " + std::to_string (height);
            return {};
        }

        juce::String error;
        const auto picture = TestDisplay::connect (error)->grab ({ window.getScreenX(), window.getScreenY(), width, height });
        const auto black = largestBlackShare (picture);

        if (black >= 0.01)
        {
            failure = std::to_string (int (black * 100.0)) + " % of a part of the window is black";
            return {};
        }

        return picture;
    }

    // Whether the scaled window shows the whole editor drawn at the scale,
    // not at the base size in a corner nor stretched from it: brought back
    // to the base size, it looks like the reference. The editor fills in
    // its controls' values after its first picture, in either window.
    bool showsTheEditorAtTheScale (int width, int height, std::string& failure)
    {
        const auto picture = wholePicture (*scaled, width, height, failure);

        if (! picture.isValid())
            return false;

        std::string referenceFailure;
        const auto base = wholePicture (*reference, baseWidth, baseHeight, referenceFailure);

        if (! base.isValid())
        {
            failure = "the reference at the base size: " + referenceFailure;
            return false;
        }

        const auto difference = meanDifference (picture.rescaled (baseWidth, baseHeight, juce::Graphics::highResamplingQuality), base);
        failure = "brought back to the base size it differs from the reference by " + std::to_string (difference) + " on average";
        return difference < largestMeanDifference;
    }

    // A new instance's view in a window of the host, the display scale given
    // to it before or after attaching it; whether it shows the whole editor
    // drawn at the scale (the reason in failure when not).
    bool opensAtScale (float scale, bool beforeAttaching, std::string& failure)
    {
        RawPluginInstance instance;
        failure = instance.load();

        if (! failure.empty())
            return false;

        HostFrameWindow window (host, runLoop, scaledX, scaledY);
        auto* view = instance.createView();
        IPlugViewContentScaleSupport* scaleSupport = nullptr;

        if (view == nullptr || view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaleSupport)) != kResultOk)
        {
            failure = "the view takes no display scale";

            if (view != nullptr)
                view->release();

            return false;
        }

        bool scaleTaken = ! beforeAttaching || scaleSupport->setContentScaleFactor (scale) == kResultTrue;
        const auto attached = window.attach (view);
        scaleTaken = scaleTaken && (beforeAttaching || scaleSupport->setContentScaleFactor (scale) == kResultTrue);
        scaleSupport->release();

        if (! attached)
        {
            view->release();
            failure = "the view could not be attached";
            return false;
        }

        if (! scaleTaken)
        {
            failure = "the view refused the display scale";
            return false;
        }

        const auto width = int (std::lround (baseWidth * scale)), height = int (std::lround (baseHeight * scale));
        int madeWidth = 0, madeHeight = 0;

        // A scale given first makes the window at its size, with no round
        // trip through the host to grow it.
        if (beforeAttaching && (! window.getPluginWindowSize (madeWidth, madeHeight) || madeWidth != width || madeHeight != height))
        {
            failure = "the window was made at " + std::to_string (madeWidth) + " x " + std::to_string (madeHeight);
            return false;
        }

        scaled = &window;
        const auto shown = serveUntil ([&]
                                       { return showsTheEditorAtTheScale (width, height, failure); });
        scaled = nullptr;
        window.detach();
        runLoop.serve (10);
        return shown;
    }

    static inline std::string home;
    static inline ::Display* host = nullptr;
    static inline juce::String displayError;

    HostRunLoop runLoop;
    // The editor at its base size, open beside the scaled ones.
    RawPluginInstance referenceInstance;
    std::unique_ptr<HostFrameWindow> reference;
    HostFrameWindow* scaled = nullptr;
};
} // namespace

TEST_P (LinuxHostWindowScale, ShowsTheWholeEditorAtTheScale)
{
    const auto [scale, beforeAttaching] = GetParam();

    const auto error = referenceInstance.load();
    ASSERT_TRUE (error.empty()) << error;
    reference = std::make_unique<HostFrameWindow> (host, runLoop, referenceX, referenceY);
    ASSERT_TRUE (reference->attach (referenceInstance.createView()));

    for (int run = 1; run <= runs; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run) + " of " + std::to_string (runs));
        std::string failure;
        ASSERT_TRUE (opensAtScale (scale, beforeAttaching, failure)) << "after " << Eventually::deadline.count() / 1000 << " s " << failure;
    }

    reference.reset();
}

INSTANTIATE_TEST_SUITE_P (LinuxHostWindowDisplayScales, LinuxHostWindowScale, testing::Values (ScaleCase { 2.0f, true }, ScaleCase { 1.5f, true }, ScaleCase { 2.0f, false }, ScaleCase { 1.5f, false }), caseName);
