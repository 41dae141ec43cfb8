#pragma once

#include <juce_graphics/juce_graphics.h>

// The curve editor's pixel frame: where frequencies and gains lie in an
// editor of the given size, and the texts drawn for them. Two mappings of x
// to hertz are in use and both are kept exactly: the grid's logarithmic
// axis (markers) and the points' own one (control points).
class CurveFrame
{
public:
    CurveFrame (int width, int height);

    // The grid's axis: 20 Hz at x 15, 24 kHz at x 15 + (width - 25).
    double gridX (double frequency) const;
    double x100() const;
    double x10k() const;
    double x20k() const;

    // Frequency of a range marker at x, the inverse of the grid's axis.
    double markerFrequency (double x) const;

    // Right-most x a range marker may take (the grid's 24 kHz), truncated.
    int markerLimit() const;

    // Frequency of a control point whose centre x is cx.
    double pointFrequency (int cx) const;

    // y of horizontal grid line i (0 to 16).
    int gridLineY (int i) const;

    // The rest line, on which the default points and both ends sit.
    int restY() const;

    // Top of a default point's handle on the rest line.
    int restHandleTop() const;

    // The gain frame: the y of 0 dB, 16 pixels per dB, up is positive.
    float zeroY() const;
    float gain (int y) const;

    // Whole-dB gain shown in the label of a point centred at cy.
    int labelGain (int cy) const;

    // "419Hz  0dB": the label of a point centred at (cx, cy).
    juce::String pointLabel (int cx, int cy) const;

    // The frequency text of a range marker ("20", "105", "1.5k", "24.00k").
    static juce::String markerText (double frequency);

    const int width, height;
};
