#pragma once

#include <juce_graphics/juce_graphics.h>

// A measured trace may hold coordinates far beyond the page (a result file
// can carry any finite value). The renderer works in fixed point and would
// wrap such lines onto the page, so a trace that reaches far out is cut to
// the area around the page before it is stroked, in double precision.
class TraceClipper
{
public:
    // True when some point of the path lies farther than the renderer can
    // take from the area.
    static bool needsClipping (const juce::Path& path, juce::Rectangle<float> area);

    // The parts of the path's lines that lie inside the area, as sub-paths.
    static juce::Path clip (const juce::Path& path, juce::Rectangle<float> area);
};
