#pragma once

// The editor-wide scale: every size the editor draws (line widths, margins,
// radii, font heights) follows the window's height through these values.
// The editor writes them when it is built and on every resize; everything
// else only reads them. They live on the message thread only, hence plain
// floats, and start at 1 so that a view drawn before any editor exists gets
// unit sizes.
struct UIScale
{
    UIScale() = delete;

    static inline float referenceHeight = 1.0f;
    static inline float currentHeight = 1.0f;
    static inline float lineUnit = 1.0f;
    static inline float fontUnit = 1.0f;
    static inline float spacingUnit = 1.0f;
    static inline float headerHeight = 1.0f;
    static inline float pageSelectorHeight = 1.0f;
    static inline float bottomBarHeight = 1.0f;
    static inline float pageAreaFraction = 1.0f;

    // Derives the units and the fixed strip heights from the editor's height
    // at construction; the window height itself arrives through
    // currentHeight on every resize.
    static void setReferenceHeight (float height, int numberOfPages, bool wantsBottomBar);

    // A unit at the current window size. The order of the single-precision
    // operations is part of the editor's proportions: keep it.
    static float scaled (float unit)
    {
        const auto heightRatio = currentHeight / referenceHeight;
        return heightRatio * (pageAreaFraction * unit);
    }
};

// The base line width: never thinner than one pixel.
float scaledLineWidth();

// Half the base line width; the one-pixel floor applies before halving.
float scaledHalfLineWidth();

// Container margins and the knob's radius reduction.
inline float scaledSpacing()
{
    const auto spacing = UIScale::scaled (UIScale::spacingUnit);
    return spacing < 1.0f ? 1.0f : spacing;
}

float scaledDoubleSpacing();
