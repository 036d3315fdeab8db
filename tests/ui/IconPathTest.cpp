/*
 * Checks the geometry of five icon paths built by createPath for a box of a given width and
 * height. elementsOf flattens a juce::Path into a list of element kinds with their end points.
 * That lets tests compare exact polylines, count sub-paths and find where each starts.
 * distanceFromPath measures how near a point lies to the outline, for curves whose points cannot
 * be listed. The shape tests pin each icon's layout in one box; the last three run every icon from
 * allIcons through many box sizes, degenerate sizes and a moved origin.
 */
#include "ui/editor/icons/DicePath.h"
#include "ui/editor/icons/PresetPackPath.h"
#include "ui/editor/icons/StarPath.h"
#include "ui/editor/icons/UndoPath.h"
#include "ui/editor/icons/WebUrlPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using Point = juce::Point<float>;

// One element of a path: "M" start, "L" line, "Q"/"C" curves (end point),
// "Z" close.
struct Element
{
    // One of 'M', 'L', 'Q', 'C' or 'Z', matching the element types handled in elementsOf.
    char kind;
    Point end;
};

// Curves keep only their last point (x2, y2 for a quadratic, x3, y3 for a cubic), so control
// points are never compared; a close keeps a zero point.
std::vector<Element> elementsOf (const juce::Path& path)
{
    std::vector<Element> elements;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                elements.push_back ({ 'M', { it.x1, it.y1 } });
                break;
            case juce::Path::Iterator::lineTo:
                elements.push_back ({ 'L', { it.x1, it.y1 } });
                break;
            case juce::Path::Iterator::quadraticTo:
                elements.push_back ({ 'Q', { it.x2, it.y2 } });
                break;
            case juce::Path::Iterator::cubicTo:
                elements.push_back ({ 'C', { it.x3, it.y3 } });
                break;
            case juce::Path::Iterator::closePath:
                elements.push_back ({ 'Z', {} });
                break;
        }
    }
    return elements;
}

std::vector<Point> subPathStarts (const juce::Path& path)
{
    std::vector<Point> starts;
    // Every 'M' opens a sub-path, so the count equals the number of separate shapes in the path.
    for (const auto& element : elementsOf (path))
        if (element.kind == 'M')
            starts.push_back (element.end);
    return starts;
}

float distanceFromPath (const juce::Path& path, Point target)
{
    Point nearest;
    // getNearestPoint writes the closest point on the path into nearest; the result is the
    // straight-line distance to it, zero for a point on the outline.
    path.getNearestPoint (target, nearest);
    return target.getDistanceFrom (nearest);
}

void expectElements (const juce::Path& path, const std::vector<Element>& expected)
{
    const auto actual = elementsOf (path);
    // The ASSERT stops the helper before it indexes past the shorter list; the per-element checks
    // allow 1e-4 of rounding.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (actual[i].kind, expected[i].kind) << "element " << i;
        EXPECT_NEAR (actual[i].end.x, expected[i].end.x, 1e-4f) << "element " << i;
        EXPECT_NEAR (actual[i].end.y, expected[i].end.y, 1e-4f) << "element " << i;
    }
}

struct NamedIcon
{
    const char* name;
    std::shared_ptr<IconPath> icon;
};

std::vector<NamedIcon> allIcons()
{
    // Fresh icon objects are made on each call, so tests never share icon state.
    return { { "undo", std::make_shared<UndoPath>() },
             { "dice", std::make_shared<DicePath>() },
             { "web link", std::make_shared<WebUrlPath>() },
             { "pack", std::make_shared<PresetPackPath>() },
             { "star", std::make_shared<StarPath>() } };
}

TEST (IconPaths, UndoArrowInTheHeadersBox)
{
    const auto path = UndoPath().createPath (0.0f, 0.0f, 100.0f, 100.0f);
    const auto elements = elementsOf (path);
    // At least 8 elements keeps the indexed head checks and the back() check in range.
    ASSERT_GE (elements.size(), 8u);

    // The head, closed; then the shaft from the tip to the arc.
    const std::vector<Element> head { { 'M', { 30, 30 } }, { 'L', { 42, 24 } }, { 'L', { 42, 36 } }, { 'Z', {} }, { 'M', { 30, 30 } }, { 'L', { 50, 30 } } };
    for (size_t i = 0; i < head.size(); ++i)
    {
        EXPECT_EQ (elements[i].kind, head[i].kind) << i;
        EXPECT_NEAR (elements[i].end.getDistanceFrom (head[i].end), 0.0f, 1e-4f) << i;
    }
    EXPECT_EQ (elements.back().kind, 'L');
    EXPECT_NEAR (elements.back().end.getDistanceFrom ({ 36, 70 }), 0.0f, 1e-4f);
    // Both points lie 20 from (50, 50), as does the shaft's end at (50, 30), consistent with an
    // arc of radius 20 round the centre. (30, 50), on the open left side, is far from the path.
    EXPECT_LT (distanceFromPath (path, { 70, 50 }), 0.05f);
    EXPECT_LT (distanceFromPath (path, { 50, 70 }), 0.05f);
    EXPECT_GT (distanceFromPath (path, { 30, 50 }), 5.0f);

    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getX(), 30.0f, 1e-3f);
    // The right and bottom edges come from the arc, so they get a looser tolerance than the
    // straight left and top edges.
    EXPECT_NEAR (bounds.getRight(), 70.0f, 0.05f);
    EXPECT_NEAR (bounds.getY(), 24.0f, 1e-3f);
    EXPECT_NEAR (bounds.getBottom(), 70.0f, 0.05f);
}

TEST (IconPaths, DiceShowsFiveInARoundedSquare)
{
    const auto path = DicePath().createPath (0.0f, 0.0f, 100.0f, 100.0f);
    const auto bounds = path.getBounds();
    // The square is 64 wide inside a 100 box, inset by 18 on each side.
    EXPECT_NEAR (bounds.getX(), 18.0f, 1e-3f);
    EXPECT_NEAR (bounds.getY(), 18.0f, 1e-3f);
    EXPECT_NEAR (bounds.getRight(), 82.0f, 1e-3f);
    EXPECT_NEAR (bounds.getBottom(), 82.0f, 1e-3f);

    // Straight sides meet rounded corners of size 6.4.
    EXPECT_LT (distanceFromPath (path, { 18.0f, 24.5f }), 0.01f);
    EXPECT_LT (distanceFromPath (path, { 75.5f, 82.0f }), 0.01f);
    // A corner rounded with radius r passes r * (sqrt 2 - 1) from the box corner: 6.4 * 0.414 is
    // about 2.65.
    EXPECT_NEAR (distanceFromPath (path, { 18.0f, 18.0f }), 6.4f * (std::sqrt (2.0f) - 1.0f), 0.1f);

    // Each pip starts at its centre and runs round a circle of radius 2.
    const auto starts = subPathStarts (path);
    const std::vector<Point> centres { { 50, 50 }, { 34, 34 }, { 34, 66 }, { 66, 34 }, { 66, 66 } };
    // The outer square is the first sub-path, followed by one sub-path per pip in the order of
    // centres.
    ASSERT_EQ (starts.size(), 1 + centres.size());
    for (size_t i = 0; i < centres.size(); ++i)
    {
        EXPECT_NEAR (starts[i + 1].getDistanceFrom (centres[i]), 0.0f, 1e-4f) << i;
        for (const auto angle : { 0.0f, 1.0f, 2.5f, 4.0f })
        {
            // Angle 0 gives the point 2 straight above the centre, and the angle turns clockwise
            // in screen coordinates.
            const auto onCircle = centres[i] + Point (2.0f * std::sin (angle), -2.0f * std::cos (angle));
            EXPECT_LT (distanceFromPath (path, onCircle), 0.05f) << i;
        }
    }
}

TEST (IconPaths, WebLinkAndPackAreFixedPolylines)
{
    // In a 40 by 40 box the icon is an open frame, then an arrow from the centre to the top-right
    // corner with its head drawn as one polyline.
    expectElements (WebUrlPath().createPath (0.0f, 0.0f, 40.0f, 40.0f),
                    { { 'M', { 20, 6 } },
                      { 'L', { 6, 6 } },
                      { 'L', { 6, 34 } },
                      { 'L', { 34, 34 } },
                      { 'L', { 34, 20 } },
                      { 'M', { 20, 20 } },
                      { 'L', { 34, 6 } },
                      { 'L', { 25, 6 } },
                      { 'L', { 34, 6 } },
                      { 'L', { 34, 15 } } });

    // In a 100 by 50 box the icon is one closed outline whose top steps at x 50, 4 higher on the
    // left than on the right.
    expectElements (PresetPackPath().createPath (0.0f, 0.0f, 100.0f, 50.0f),
                    { { 'M', { 18, 12.5f } },
                      { 'L', { 18, 37.5f } },
                      { 'L', { 82, 37.5f } },
                      { 'L', { 82, 16.5f } },
                      { 'L', { 50, 16.5f } },
                      { 'L', { 50, 12.5f } },
                      { 'Z', {} } });
}

TEST (IconPaths, StarIsPlacedByTheHeightAlone)
{
    // The box is three times as wide as it is high, yet the star centres at x 50, half the height.
    const auto path = StarPath().createPath (0.0f, 0.0f, 300.0f, 100.0f);
    const auto elements = elementsOf (path);
    // A start, nine lines and a close give ten points: five outer corners and five inner ones.
    ASSERT_EQ (elements.size(), 11u);
    EXPECT_NEAR (elements.front().end.getDistanceFrom ({ 50, 15 }), 0.0f, 1e-3f);
    EXPECT_EQ (elements.back().kind, 'Z');

    // Outer points every 72 degrees at radius 35, inner ones between at 15.
    for (size_t i = 0; i < 10; ++i)
    {
        const auto angle = static_cast<float> (i) * juce::MathConstants<float>::pi / 5.0f;
        const auto radius = i % 2 == 0 ? 35.0f : 15.0f;
        const Point expected { 50.0f + radius * std::sin (angle), 50.0f - radius * std::cos (angle) };
        EXPECT_NEAR (elements[i].end.getDistanceFrom (expected), 0.0f, 1e-3f) << i;
    }
    EXPECT_NEAR (path.getBounds().getCentreX(), 50.0f, 1e-3f);
}

TEST (IconPaths, EveryIconStaysInsideItsBoxAtEverySize)
{
    // Heights run from a thousandth of a pixel to 2048, each tried at three aspect ratios.
    const float sizes[] = { 0.001f, 0.5f, 8.0f, 17.0f, 40.0f, 100.0f, 333.0f, 2048.0f };
    for (const auto& icon : allIcons())
    {
        for (const auto height : sizes)
        {
            for (const auto aspect : { 1.0f, 1.5f, 4.0f })
            {
                const auto width = aspect * height;
                SCOPED_TRACE (juce::String (icon.name) + " " + juce::String (width) + " x " + juce::String (height));
                const auto path = icon.icon->createPath (0.0f, 0.0f, width, height);
                const auto bounds = path.getBounds();
                ASSERT_FALSE (path.isEmpty());
                // The slack scales with height, so float rounding at 2048 does not fail while
                // sizes as small as 0.001 are still checked tightly.
                const auto slack = 1e-5f * height;
                EXPECT_GE (bounds.getX(), -slack);
                EXPECT_GE (bounds.getY(), -slack);
                EXPECT_LE (bounds.getRight(), width + slack);
                EXPECT_LE (bounds.getBottom(), height + slack);
                // The icon must also use more than a fifth of the height, so a shape shrunk to
                // nothing would fail.
                EXPECT_GT (bounds.getHeight(), 0.2f * height);
            }
        }
    }
}

TEST (IconPaths, BoxesWithoutAreaGiveEmptyPaths)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    // Zero, negative, NaN and infinite widths or heights must each give an empty path for every
    // icon.
    const juce::Point<float> sizes[] = { { 0, 0 }, { 40, 0 }, { 0, 40 }, { -40, 40 }, { 40, -1 }, { nan, 40 }, { 40, nan }, { infinity, 40 }, { 40, -infinity } };
    for (const auto& icon : allIcons())
        for (const auto size : sizes)
            EXPECT_TRUE (icon.icon->createPath (0.0f, 0.0f, size.x, size.y).isEmpty()) << icon.name << " " << size.x << " x " << size.y;
}

TEST (IconPaths, TheBoxOriginIsIgnored)
{
    for (const auto& icon : allIcons())
    {
        const auto atOrigin = icon.icon->createPath (0.0f, 0.0f, 40.0f, 30.0f);
        const auto moved = icon.icon->createPath (17.0f, -9.0f, 40.0f, 30.0f);
        // Equal string forms show the paths are identical: createPath draws from (0, 0) whatever x
        // and y it is given.
        EXPECT_EQ (moved.toString(), atOrigin.toString()) << icon.name;
    }
}
} // namespace
