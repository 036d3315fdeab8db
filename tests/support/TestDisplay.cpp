/*
 * Opens one process-wide connection to an X server and reads back what that server's screen and
 * window tree show. The server comes from a fixture's file or DISPLAY, and connect retries while
 * it resets, keeping the result in a function-local static so later calls share it. grab copies
 * root-window pixels into a JUCE RGB image, and the share functions count matching pixels over
 * such an image. The window queries call XSync first and then walk the tree with XQueryTree.
 */
#include "TestDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{
::Display* asX (void* native)
{
    return static_cast<::Display*> (native);
}

juce::String displayName (juce::String& error)
{
    // The fixture's file wins over DISPLAY, and a file that names no number is an error with no
    // fallback. A file holding "7\n" trims to "7" and gives ":7".
    if (const auto* file = std::getenv ("VORLEN_TEST_DISPLAY_FILE"))
    {
        const auto number = juce::File (file).loadFileAsString().trim();

        // isNotEmpty is needed because containsOnly is true for an empty string.
        if (number.containsOnly ("0123456789") && number.isNotEmpty())
            return ":" + number;

        error = juce::String ("the test display's file ") + file + " names no display (did its CTest fixture run?)";
        return {};
    }

    // An empty DISPLAY counts as unset.
    if (const auto* name = std::getenv ("DISPLAY"); name != nullptr && *name != 0)
        return name;

    error = "no X display: run the test through ctest (its fixture starts Xvfb) or under xvfb-run -a";
    return {};
}

// Owns the children array that XQueryTree allocates and frees it on scope exit, so every return
// path of the recursive walkers releases it.
struct WindowList
{
    ~WindowList()
    {
        if (children != nullptr)
            XFree (children);
    }

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
};

void listChildren (::Display* display, ::Window window, WindowList& list)
{
    // A failed query leaves children null and count 0, so callers loop over nothing.
    if (XQueryTree (display, window, &list.root, &list.parent, &list.children, &list.count) == 0)
        list.count = 0;
}

// Counts children at every depth but not window itself. A root with two top-levels, one holding
// one child, gives 3.
int countDescendants (::Display* display, ::Window window)
{
    WindowList list;
    listChildren (display, window, list);
    auto total = int (list.count);

    for (unsigned int i = 0; i < list.count; ++i)
        total += countDescendants (display, list.children[i]);

    return total;
}

// The last-stacked mapped child of window that contains point (in window's
// coordinates), or 0.
::Window mappedChildAt (::Display* display, ::Window window, juce::Point<int> point, juce::Point<int>& pointInChild)
{
    WindowList list;
    listChildren (display, window, list);

    // XQueryTree lists children bottom to top in stacking order, so walking backwards meets the
    // topmost window first.
    for (auto i = int (list.count) - 1; i >= 0; --i)
    {
        XWindowAttributes attributes;

        // Unmapped windows, and windows under an unmapped ancestor, are not IsViewable and are
        // skipped. The attributes' x and y are relative to window, like point.
        if (XGetWindowAttributes (display, list.children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;

        const juce::Rectangle<int> bounds (attributes.x, attributes.y, attributes.width, attributes.height);

        if (bounds.contains (point))
        {
            // Moves the point into the child's coordinates for the next level down.
            pointInChild = point - bounds.getPosition();
            return list.children[i];
        }
    }

    return 0;
}
} // namespace

TestDisplay* TestDisplay::connect (juce::String& error)
{
    // Both statics are set once by the lambda's single run, so a failure is cached too. Later
    // calls return null with the same error and do not retry.
    static juce::String connectError;
    static const auto display = []() -> std::unique_ptr<TestDisplay>
    {
        const auto name = displayName (connectError);

        if (name.isEmpty())
            return nullptr;

        // A server resets when its last client leaves (each test is a
        // process of its own), and refuses connections while it does.
        auto* native = XOpenDisplay (name.toRawUTF8());
        // Retries every 20 ms for up to 30 seconds.
        const auto end = juce::Time::getMillisecondCounter() + 30000;

        while (native == nullptr && juce::Time::getMillisecondCounter() < end)
        {
            juce::Thread::sleep (20);
            native = XOpenDisplay (name.toRawUTF8());
        }

        if (native == nullptr)
        {
            connectError = "cannot connect to the X display " + name;
            return nullptr;
        }

        // Overwrites DISPLAY so later XOpenDisplay (nullptr) calls, the framework's and
        // XTestInput::connect's, reach this same server.
        setenv ("DISPLAY", name.toRawUTF8(), 1);

        return std::unique_ptr<TestDisplay> (new TestDisplay (native));
    }();

    error = connectError;
    return display.get();
}

TestDisplay::TestDisplay (void* nativeDisplay)
    : native (nativeDisplay)
{
}

TestDisplay::~TestDisplay()
{
    XCloseDisplay (asX (native));
}

juce::Image TestDisplay::grab (juce::Rectangle<int> area) const
{
    auto* display = asX (native);
    const auto root = DefaultRootWindow (display);
    // Clipping to the default screen keeps XGetImage from being asked for pixels outside the root
    // window.
    const juce::Rectangle<int> screen (0, 0, DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)));
    area = area.getIntersection (screen);

    if (area.isEmpty())
        return {};

    // A round trip, so this connection's pending requests are processed before the read.
    XSync (display, False);
    auto* ximage = XGetImage (display, root, area.getX(), area.getY(), unsigned (area.getWidth()), unsigned (area.getHeight()), AllPlanes, ZPixmap);

    if (ximage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            pixels.setPixelColour (x, y, juce::Colour (uint32_t (0xff000000 | XGetPixel (ximage, x, y))));

    XDestroyImage (ximage);
    return image;
}

double TestDisplay::brightShare (juce::Rectangle<int> area) const
{
    return brightShareOf (grab (area));
}

double TestDisplay::brightShareOf (const juce::Image& image)
{
    int bright = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // A pixel is bright when its largest channel is at least 200: (210, 40, 40) counts,
            // (190, 190, 190) does not.
            bright += std::max ({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() }) >= 200 ? 1 : 0;
        }

    // An invalid image, such as an off-screen grab, gives 0 instead of dividing by zero.
    return image.isValid() ? double (bright) / double (image.getWidth() * image.getHeight()) : 0.0;
}

double TestDisplay::colourShare (juce::Rectangle<int> area, juce::Colour colour, int tolerance) const
{
    return colourShareOf (grab (area), colour, tolerance);
}

double TestDisplay::colourShareOf (const juce::Image& image, juce::Colour colour, int tolerance)
{
    // The tolerance is inclusive per channel: with 2, a channel of 100 matches 98 to 102. A
    // negative tolerance matches nothing.
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b)
    { return std::abs (int (a) - int (b)) <= tolerance; };
    int matching = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            matching += near (pixel.getRed(), colour.getRed()) && near (pixel.getGreen(), colour.getGreen()) && near (pixel.getBlue(), colour.getBlue()) ? 1 : 0;
        }

    return image.isValid() ? double (matching) / double (image.getWidth() * image.getHeight()) : 0.0;
}

int TestDisplay::countWindows() const
{
    auto* display = asX (native);
    XSync (display, False);
    return countDescendants (display, DefaultRootWindow (display));
}

// Descends from the root, each step into the topmost viewable child holding the point. It ends
// when a window has no such child.
juce::Rectangle<int> TestDisplay::innermostWindowAt (juce::Point<int> screenPoint) const
{
    auto* display = asX (native);
    XSync (display, False);
    ::Window window = DefaultRootWindow (display);
    auto point = screenPoint;
    juce::Rectangle<int> size;

    for (;;)
    {
        juce::Point<int> pointInChild;
        const auto child = mappedChildAt (display, window, point, pointInChild);

        if (child == 0)
            return size;

        XWindowAttributes attributes;
        XGetWindowAttributes (display, child, &attributes);
        // Only width and height are kept, so the rectangle sits at 0, 0. It stays empty when the
        // root has no child at the point.
        size = { attributes.width, attributes.height };
        window = child;
        point = pointInChild;
    }
}
