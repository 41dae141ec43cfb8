#pragma once

#include "files/XmlChildList.h"
#include "model/CurveLimits.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// A target-curve file ("*.curve"): the curve editor's geometry in its own
// pixels. The root `circles` holds one element per point ("circle" + index,
// the top-left corner of the point's 12 by 12 handle), then `p1`, `p2` (the
// ends), `currentPos` and `currentPosH` (the two range markers).
struct CurveFile
{
    // What is saved: the editor as it stands.
    struct Contents
    {
        std::vector<juce::Point<int>> handleCorners;
        juce::Point<int> startPoint, endPoint;
        int currentPos = 0, currentPosH = 0;

        // The curve's children, the same in a curve file and a parameter file.
        XmlChildList children() const;
    };

    // What a file puts back. Anything the file lacks keeps its value in the
    // editor; the x of the ends is never read.
    struct Loaded
    {
        std::vector<juce::Rectangle<int>> handleBounds;
        std::optional<int> startY, endY;
        std::optional<float> currentPos, currentPosH;
    };

    // The curve as a file holds it, before it is fitted to an editor: each
    // point's stored corner, and the last finite value of each end and marker.
    struct Stored
    {
        std::vector<juce::Point<double>> corners;
        std::optional<double> startY, endY, currentPos, currentPosH;

        // Keeps `value` in `into` when it is a finite number.
        static void keep (std::optional<double>& into, double value);
    };

    // The editor never holds more points; a file's later ones are left out.
    static constexpr int maxPoints = CurveLimits::maxHandles;

    // The most bytes of the curve's children: every point the editor holds,
    // the ends and the markers, each value at its longest.
    static constexpr std::size_t maxChildrenBytes =
        maxPoints * XmlChildList::childBytes ("circle", {"x", "y"}, XmlChildList::longestInt) +
        XmlChildList::indexDigits (maxPoints) +
        XmlChildList::childBytes ("p1", {"p1x", "p1y"}, XmlChildList::longestInt) +
        XmlChildList::childBytes ("p2", {"p2x", "p2y"}, XmlChildList::longestInt) +
        XmlChildList::childBytes ("currentPos", {"currentPos"}, XmlChildList::longestInt) +
        XmlChildList::childBytes ("currentPosH", {"currentPosH"}, XmlChildList::longestInt);

    // No save writes a longer curve file; a longer one is refused unread.
    static constexpr std::size_t maxFileBytes = XmlChildList::documentBytes ("circles") + maxChildrenBytes;

    static juce::Result save (const juce::File& file, const Contents& contents);

    // Reads a file for an editor of the given size. Tags are matched
    // without regard to case; every element that is not an end or a marker
    // is a point. Values that are not finite numbers are skipped, and the
    // others are kept on the editor: a handle's centre, an end's y and a
    // marker's x within its bounds. Nothing when the file cannot be read or
    // is refused (see StrictXmlReader, and maxFileBytes), with the reason in `error`.
    static std::optional<Loaded> load (const juce::File& file, int editorWidth, int editorHeight, juce::String& error);

    // Stored values fitted to an editor of the given size, as `load` does.
    static Loaded fit (const Stored& stored, int editorWidth, int editorHeight);

    // One point's handle bounds from its stored corner, or nothing when the
    // values are not finite.
    static std::optional<juce::Rectangle<int>> handleBounds (double x, double y, int editorWidth, int editorHeight);
};
