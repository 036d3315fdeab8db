/*
 * Builds named icons from a table that pairs each name with a builder function. create scans the
 * table for the name, lays out an IconFrame of anchor positions for the box, and runs that
 * builder. The builder adds stroked strokes to lines and filled arrowheads and dots to shapes.
 * Points are placed relative to the frame, so each icon scales with its box. names() walks the
 * same table, so both functions see the same names.
 */
#include "ui/look/NamedToggleIcon.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace
{
using Point = juce::Point<float>;

// The icon grid: a margin of 15 % left and right, a band from a quarter to
// three quarters of the height, the middle and three-eighths lines.
struct IconFrame
{
    // y grows downward, so T is the upper band edge. For a 40 by 20 box this gives L=6, R=34,
    // W=28, MX=20, T=5, P=7.5, M=10 and B=15.
    IconFrame (float boxWidth, float boxHeight, float lineWidth)
        : bh (boxHeight)
        , L (0.15f * boxWidth)
        , R (0.85f * boxWidth)
        , W (R - L)
        , MX (L + W / 2.0f)
        , T (0.25f * boxHeight)
        , B (0.75f * boxHeight)
        , M (0.5f * boxHeight)
        , P (0.375f * boxHeight)
        , LW (lineWidth)
    {
    }

    float bh, L, R, W, MX, T, B, M, P, LW;
};

// The list must hold at least one point, because its first point is read before any end check;
// every caller passes two or more.
void addPolyline (juce::Path& path, std::initializer_list<Point> points)
{
    auto point = points.begin();
    path.startNewSubPath (*point);
    while (++point != points.end())
        path.lineTo (*point);
}

void addDot (juce::Path& path, Point centre, float diameter)
{
    // The bounding square is centred on the point: diameter 6 at (10,10) covers 7 to 13 on both
    // axes.
    path.addEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
}

void addArrowhead (juce::Path& path, Point tip, Point baseA, Point baseB)
{
    // Callers pass icon.shapes, so the closed triangle is filled rather than stroked.
    path.addTriangle (tip, baseA, baseB);
}

void buildSine (const IconFrame& f, NamedToggleIcon& icon)
{
    // The 200 samples step x from L to L+199W/200. The phase i/(10π) reaches about 6.33 radians at
    // i=199, roughly one period. An amplitude of a quarter of the height about M makes the wave
    // span T to B.
    icon.lines.startNewSubPath (f.L, f.M);
    for (int i = 0; i < 200; ++i)
    {
        const auto x = f.L + static_cast<float> (i) * f.W / 200.0f;
        const auto phase = static_cast<float> (i) / (10.0f * juce::MathConstants<float>::pi);
        icon.lines.lineTo (x, f.M - 0.25f * f.bh * std::sin (phase));
    }
}

void buildTriangle (const IconFrame& f, NamedToggleIcon& icon)
{
    // The peak sits a quarter of the way across on T and the trough three quarters across on B;
    // the line starts and ends on the middle line.
    addPolyline (icon.lines, { { f.L, f.M }, { f.L + 0.25f * f.W, f.T }, { f.L + 0.75f * f.W, f.B }, { f.R, f.M } });
}

void buildSaw (const IconFrame& f, NamedToggleIcon& icon)
{
    // The ramp rises from bottom-left to top-right, then the last segment drops straight down.
    addPolyline (icon.lines, { { f.L, f.B }, { f.R, f.T }, { f.R, f.B } });
}

void buildInverseSaw (const IconFrame& f, NamedToggleIcon& icon)
{
    addPolyline (icon.lines, { { f.L, f.T }, { f.R, f.B }, { f.R, f.T } });
}

void buildSquare (const IconFrame& f, NamedToggleIcon& icon)
{
    // The high half ends at MX and the low half at R; both ends rest on the middle line.
    addPolyline (icon.lines, { { f.L, f.M }, { f.L, f.T }, { f.MX, f.T }, { f.MX, f.B }, { f.R, f.B }, { f.R, f.M } });
}

// A fixed six-step staircase on whole pixels, so it looks the same every time.
void buildRandom (const IconFrame& f, NamedToggleIcon& icon)
{
    static constexpr std::array<juce::int64, 6> levels { 400, 753, 104, 333, 912, 543 };
    // halfHeight is negative because the levels rise from B, and it is truncated toward zero: a
    // height of 25 gives -12. Each level then moves level*halfHeight/1000 pixels, also truncated,
    // so a level of 500 lands 6 pixels above B.
    const auto halfHeight = static_cast<juce::int64> (-0.5f * f.bh);

    icon.lines.startNewSubPath (f.L, f.M);
    for (size_t k = 0; k < levels.size(); ++k)
    {
        const auto y = f.B + static_cast<float> (levels[k] * halfHeight / 1000);
        // Step k runs from stepX(k) to stepX(k+1), so the last step ends at the truncated R.
        const auto stepX = [&f] (size_t index)
        { return static_cast<float> (static_cast<juce::int64> (f.L + static_cast<float> (index) * f.W / 6.0f)); };
        icon.lines.lineTo (stepX (k), y);
        icon.lines.lineTo (stepX (k + 1), y);
    }
}

void buildLowPass (const IconFrame& f, NamedToggleIcon& icon)
{
    addPolyline (icon.lines, { { f.L, f.P }, { f.L + 0.4f * f.W, f.P } });
    // The line stays flat on P up to 40 % of the width. The second control point on the top edge
    // (y=0) lifts the curve above P before it falls to the bottom-right corner.
    icon.lines.cubicTo (f.L + 0.69f * f.W, f.P, f.L + 0.7f * f.W, 0.0f, f.R, f.B);
}

void buildHighPass (const IconFrame& f, NamedToggleIcon& icon)
{
    icon.lines.startNewSubPath (f.L, f.B);
    // This mirrors the low-pass curve: it rises from the bottom-left over a control point on the
    // top edge, then runs flat on P.
    icon.lines.cubicTo (f.L + 0.3f * f.W, 0.0f, f.L + 0.29f * f.W, f.P, f.L + 0.6f * f.W, f.P);
    icon.lines.lineTo (f.R, f.P);
}

// A flat line with a symmetric bump between two fractions of the width.
void addBump (const IconFrame& f, NamedToggleIcon& icon, float level, float from, float to, float peak)
{
    addPolyline (icon.lines, { { f.L, level }, { f.L + from * f.W, level } });
    // Both control points sit at (MX, peak), so the curve's midpoint lies at x=MX. Its y there is
    // 0.25*level + 0.75*peak, short of the peak itself.
    icon.lines.cubicTo (f.MX, peak, f.MX, peak, f.L + to * f.W, level);
    icon.lines.lineTo (f.R, level);
}

void buildBandPass (const IconFrame& f, NamedToggleIcon& icon)
{
    // From B (0.75 of the height) toward 0.175, the midpoint of the bump reaches 0.31875 of the
    // height.
    addBump (f, icon, f.B, 0.25f, 0.75f, 0.175f * f.bh);
}

void buildNotch (const IconFrame& f, NamedToggleIcon& icon)
{
    // A peak below the line turns the bump into a dip: from P it sinks to 0.7125 of the height.
    addBump (f, icon, f.P, 0.35f, 0.65f, 0.825f * f.bh);
}

void buildLowShelf (const IconFrame& f, NamedToggleIcon& icon)
{
    // The control points at (MX, low) and (MX, P) make a smooth S-step from 0.575 of the height up
    // to P, between a quarter and three quarters of the width.
    const auto low = 0.575f * f.bh;
    addPolyline (icon.lines, { { f.L, low }, { f.L + 0.25f * f.W, low } });
    icon.lines.cubicTo (f.MX, low, f.MX, f.P, f.L + 0.75f * f.W, f.P);
    icon.lines.lineTo (f.R, f.P);
}

// The ramps share their levels (top, top, bottom, bottom, top, top) and
// differ only in where along the width the corners lie.
void addRamp (const IconFrame& f, NamedToggleIcon& icon, float x2, float x3)
{
    const auto at = [&f] (float fraction)
    { return f.L + fraction * f.W; };
    // x2 is where the line reaches B and x3 where it starts back up. With x2 = 0.2 the fall is
    // vertical, and with x3 = 0.8 the rise is vertical.
    addPolyline (icon.lines, { { f.L, f.T }, { at (0.2f), f.T }, { at (x2), f.B }, { at (x3), f.B }, { at (0.8f), f.T }, { f.R, f.T } });
}

void buildStop (const IconFrame& f, NamedToggleIcon& icon)
{
    addRamp (f, icon, 0.2f, 0.8f);
}

void buildRampUpAndDown (const IconFrame& f, NamedToggleIcon& icon)
{
    addRamp (f, icon, 0.4f, 0.6f);
}

void buildRampDown (const IconFrame& f, NamedToggleIcon& icon)
{
    addRamp (f, icon, 0.5f, 0.8f);
}

void buildRampUp (const IconFrame& f, NamedToggleIcon& icon)
{
    addRamp (f, icon, 0.2f, 0.5f);
}

// The i-th of n levels spread downwards from the bottom line.
float routingLevel (const IconFrame& f, int i, float spacing)
{
    // With spacing 0.125, levels 0 to 3 lie at 0.6875, 0.5625, 0.4375 and 0.3125 of the height,
    // symmetric about M. With spacing 0.25, levels 0 and 1 lie at 0.625 and 0.375.
    return f.B - (static_cast<float> (i) + 0.5f) * spacing * f.bh;
}

void buildSerial (const IconFrame& f, NamedToggleIcon& icon)
{
    // The line runs in from the right on M to MX, then fans out to four levels via a quarter of
    // the width. A dot marks the single path on the right.
    addPolyline (icon.lines, { { f.R, f.M }, { f.MX, f.M } });
    for (int i = 0; i < 4; ++i)
    {
        const auto y = routingLevel (f, i, 0.125f);
        addPolyline (icon.lines, { { f.MX, f.M }, { f.L + 0.25f * f.W, y }, { f.L, y } });
    }
    addDot (icon.shapes, { f.R - 0.25f * f.W, f.M }, 0.2f * f.W);
}

void buildParallel2 (const IconFrame& f, NamedToggleIcon& icon)
{
    // Two branches leave the junction, each marked by a dot at MX. Each then forks at a quarter of
    // the width into two lines a sixteenth of the height above and below its level.
    const auto junction = Point { f.R - 0.25f * f.W, f.M };
    addPolyline (icon.lines, { { f.R, f.M }, junction });
    for (int i = 0; i < 2; ++i)
    {
        const auto y = routingLevel (f, i, 0.25f);
        const auto split = Point { f.L + 0.25f * f.W, y };
        addPolyline (icon.lines, { junction, { f.MX, y }, split });
        for (const auto level : { y + 0.0625f * f.bh, y - 0.0625f * f.bh })
            addPolyline (icon.lines, { split, { f.L + f.W / 6.0f, level }, { f.L, level } });
        addDot (icon.shapes, { f.MX, y }, 0.2f * f.W);
    }
}

void buildParallel4 (const IconFrame& f, NamedToggleIcon& icon)
{
    // Four straight branches, each marked by a dot a quarter of the width from L.
    const auto junction = Point { f.R - 0.25f * f.W, f.M };
    addPolyline (icon.lines, { { f.R, f.M }, junction });
    for (int i = 0; i < 4; ++i)
    {
        const auto y = routingLevel (f, i, 0.125f);
        addPolyline (icon.lines, { junction, { f.MX, y }, { f.L, y } });
        addDot (icon.shapes, { f.L + 0.25f * f.W, y }, 0.2f * f.W);
    }
}

void buildForward (const IconFrame& f, NamedToggleIcon& icon)
{
    // The arrowhead's tip sits at (R, M) and its base lies head pixels to the left; the vertical
    // bar on R spans T to B.
    const auto head = 0.2f * f.bh;
    addPolyline (icon.lines, { { f.L, f.M }, { f.R, f.M } });
    addPolyline (icon.lines, { { f.R, f.T }, { f.R, f.B } });
    addArrowhead (icon.shapes, { f.R, f.M }, { f.R - head, f.M - head }, { f.R - head, f.M + head });
}

// Two lines a fifth of the height above and below the middle, each with an
// arrowhead whose base lies on the middle line.
void buildForwardForward (const IconFrame& f, NamedToggleIcon& icon)
{
    const auto head = 0.2f * f.bh;
    const auto upper = f.M - head;
    const auto lower = f.M + head;
    // The lines stop one line width short of R, so their stroked ends stay behind the arrowhead
    // tips.
    addPolyline (icon.lines, { { f.L, upper }, { f.R - f.LW, upper } });
    addPolyline (icon.lines, { { f.L, lower }, { f.R - f.LW, lower } });
    // The base is vertical from M-2*head to M, centred on the upper line, with its tip at R.
    addArrowhead (icon.shapes, { f.R, upper }, { f.R - head, f.M }, { f.R - head, f.M - 2.0f * head });
    addArrowhead (icon.shapes, { f.R, lower }, { f.R - head, f.M }, { f.R - head, f.M + 2.0f * head });
}

void buildForwardBackward (const IconFrame& f, NamedToggleIcon& icon)
{
    const auto head = 0.2f * f.bh;
    const auto upper = f.M - head;
    const auto lower = f.M + head;
    addPolyline (icon.lines, { { f.L, upper }, { f.R - f.LW, upper } });
    // This line starts one line width right of L, because its arrowhead points left with its tip
    // on L.
    addPolyline (icon.lines, { { f.L + f.LW, lower }, { f.R, lower } });
    addArrowhead (icon.shapes, { f.R, upper }, { f.R - head, f.M }, { f.R - head, f.M - 2.0f * head });
    addArrowhead (icon.shapes, { f.L, lower }, { f.L + head, f.M }, { f.L + head, f.M + 2.0f * head });
}

struct IconBuilder
{
    // The lookup compares this name with juce::String equality, so a match must be exact,
    // including case.
    const char* name;
    void (*build) (const IconFrame&, NamedToggleIcon&);
};

// Lookup takes the first matching entry, and names() returns the entries in this same order.
constexpr std::array<IconBuilder, 21> builders { {
    { "sin", buildSine },
    { "tri", buildTriangle },
    { "saw", buildSaw },
    { "isaw", buildInverseSaw },
    { "sqr", buildSquare },
    { "rand", buildRandom },
    { "lowpass", buildLowPass },
    { "hipass", buildHighPass },
    { "bandpass", buildBandPass },
    { "notch", buildNotch },
    { "lowshelf", buildLowShelf },
    { "stop", buildStop },
    { "rampUpAndDown", buildRampUpAndDown },
    { "rampDown", buildRampDown },
    { "rampUp", buildRampUp },
    { "serial", buildSerial },
    { "parallel2", buildParallel2 },
    { "parallel4", buildParallel4 },
    { "forward", buildForward },
    { "forward/forward", buildForwardForward },
    { "forward/backward", buildForwardBackward },
} };
} // namespace

std::optional<NamedToggleIcon> NamedToggleIcon::create (const juce::String& name, float boxWidth, float boxHeight, float lineWidth)
{
    for (const auto& builder : builders)
    {
        if (name == builder.name)
        {
            NamedToggleIcon icon;
            // A fresh frame and empty paths are built on each call, so the icon matches the size
            // given.
            builder.build (IconFrame (boxWidth, boxHeight, lineWidth), icon);
            return icon;
        }
    }
    // An unknown name, the empty one included, gives no icon.
    return std::nullopt;
}

juce::StringArray NamedToggleIcon::names()
{
    juce::StringArray result;
    for (const auto& builder : builders)
        result.add (builder.name);
    return result;
}
