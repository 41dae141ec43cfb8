#include "curve/TraceClipper.h"

namespace
{
// Well inside what the renderer's 24.8 fixed point holds, well outside any
// page.
constexpr float safeReach = 100000.0f;

// Cuts the segment a-b to one side of the line x = bound (or y = bound).
// The crossing is reached from the endpoint that is kept, so a far-off
// other end does not cost the near end its precision.
bool keepSide (juce::Point<double>& a, juce::Point<double>& b, bool onX, double bound, bool keepBelow)
{
    const auto coordinate = [onX] (juce::Point<double> p) { return onX ? p.x : p.y; };
    const auto kept = [&] (juce::Point<double> p)
    { return keepBelow ? coordinate (p) <= bound : coordinate (p) >= bound; };
    const auto aKept = kept (a), bKept = kept (b);

    if (aKept && bKept)
        return true;

    if (! aKept && ! bKept)
        return false;

    const auto in = aKept ? a : b;
    auto& out = aKept ? b : a;
    out = in + (out - in) * ((bound - coordinate (in)) / (coordinate (out) - coordinate (in)));

    if (onX)
        out.x = bound;
    else
        out.y = bound;

    return true;
}

bool clipSegment (juce::Point<double>& a, juce::Point<double>& b, juce::Rectangle<double> r)
{
    return keepSide (a, b, true, r.getX(), false) && keepSide (a, b, true, r.getRight(), true) &&
           keepSide (a, b, false, r.getY(), false) && keepSide (a, b, false, r.getBottom(), true);
}
} // namespace

bool TraceClipper::needsClipping (const juce::Path& path, juce::Rectangle<float> area)
{
    return ! area.expanded (safeReach).contains (path.getBounds());
}

juce::Path TraceClipper::clip (const juce::Path& path, juce::Rectangle<float> area)
{
    const auto box = area.toDouble();
    juce::Path clipped;
    juce::Point<double> current, lastDrawn;
    bool drawnBefore = false;

    // A trace is built from sub-path starts and lines only; curve ends are
    // taken as line ends.
    for (juce::Path::Iterator it (path); it.next();)
    {
        using Element = juce::Path::Iterator;
        juce::Point<double> end{it.x1, it.y1};

        if (it.elementType == Element::quadraticTo)
            end = {it.x2, it.y2};
        else if (it.elementType == Element::cubicTo)
            end = {it.x3, it.y3};
        else if (it.elementType == Element::closePath)
            continue;

        if (it.elementType == Element::startNewSubPath)
        {
            current = end;
            drawnBefore = false;
            continue;
        }

        auto from = current, to = end;
        current = end;

        if (! clipSegment (from, to, box))
        {
            drawnBefore = false;
            continue;
        }

        if (! drawnBefore || from != lastDrawn)
            clipped.startNewSubPath (from.toFloat());

        clipped.lineTo (to.toFloat());
        lastDrawn = to;
        drawnBefore = true;
    }

    return clipped;
}
