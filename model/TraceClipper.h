#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// A measured trace may hold coordinates far beyond the page (a result file
// can carry any finite value). The renderer works in fixed point and would
// wrap such lines onto the page, so a trace that leaves the page is cut to
// the area around it before it is stroked, in double precision; what it
// costs to stroke is then the length of what shows.
class TraceClipper
{
public:
    // True when some point of the path lies outside the area.
    static bool needsClipping (const juce::Path& path, juce::Rectangle<float> area);

    // The parts of the path's lines that lie inside the area, as sub-paths.
    static juce::Path clip (const juce::Path& path, juce::Rectangle<float> area);

    // The length of the path's lines in pixels: what stroking it costs.
    static double length (const juce::Path& path);

    // For each pixel column 0 to width - 1, the rows the path's lines pass
    // through in it (nothing where none does). A trace whose samples
    // jump to and fro covers the page with thousands of long lines, which
    // take the renderer a tenth of a second; its column spans show the same
    // ink at a small fixed cost.
    static std::vector<std::optional<juce::Range<float>>> columnSpans (const juce::Path& path, int width);
};
