#pragma once

#include "link/CacheFiles.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// What reply R,K restores from the device's "despoint" cache, the point block
// of a D,P command: int32 n, float From, float To, then n x values and n y
// values in the curve editor's pixels, the first and last point being the
// curve's two ends.
//
// The device writes at most 64 points. A file that declares more, or holds
// fewer values than it declares, still restores what it really holds, at
// most 64 points: the values keep their places in the declared layout, a
// point whose x or y is missing (or not a finite number) is left out, and an
// end whose y is missing keeps its place.
struct DespointCache
{
    static constexpr int maxPoints = CacheFiles::despointPoints;
    static constexpr int maxHandles = maxPoints - 2;
    static constexpr int headerSize = 12;

    // n as declared; 0 or less means no points (the editor is only emptied).
    int declaredPoints = 0;

    // The "Apply From" and "Apply To" marker x.
    std::optional<float> from, to;

    // The y of the curve's left and right ends.
    std::optional<int> startY, endY;

    // The bounds of the handles for the points between the ends, in order.
    std::vector<juce::Rectangle<int>> handleBounds;

    // None when not even n, From and To are there.
    static std::optional<DespointCache> fromBytes (const void* data, size_t size);

    // None when the path is not a regular file or cannot be opened (a FIFO,
    // device or directory of that name too); a file shorter than its header
    // (an empty one too) holds no points.
    static std::optional<DespointCache> read (const juce::String& path);
};
