#include "curve/TraceClipper.h"

namespace
{
// Well inside what the renderer's 24.8 fixed point holds, well outside any
// page.
constexpr float safeReach = 100000.0f;

struct Segment
{
    double x0, y0, x1, y1;
};

// Liang-Barsky: cuts the segment to the rectangle; false when nothing is left.
bool clipSegment (Segment& s, juce::Rectangle<double> r)
{
    const auto dx = s.x1 - s.x0;
    const auto dy = s.y1 - s.y0;
    double t0 = 0.0, t1 = 1.0;

    const auto edge = [&] (double p, double q)
    {
        if (p == 0.0)
            return q >= 0.0;

        const auto t = q / p;

        if (p < 0.0)
        {
            if (t > t1)
                return false;

            t0 = juce::jmax (t0, t);
        }
        else
        {
            if (t < t0)
                return false;

            t1 = juce::jmin (t1, t);
        }

        return true;
    };

    if (! (edge (-dx, s.x0 - r.getX()) && edge (dx, r.getRight() - s.x0) && edge (-dy, s.y0 - r.getY()) &&
           edge (dy, r.getBottom() - s.y0)))
        return false;

    s = {s.x0 + t0 * dx, s.y0 + t0 * dy, s.x0 + t1 * dx, s.y0 + t1 * dy};
    return true;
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

        Segment s{current.x, current.y, end.x, end.y};
        current = end;

        if (! clipSegment (s, box))
        {
            drawnBefore = false;
            continue;
        }

        const juce::Point<double> from{s.x0, s.y0};

        if (! drawnBefore || from != lastDrawn)
            clipped.startNewSubPath (from.toFloat());

        clipped.lineTo ((float)s.x1, (float)s.y1);
        lastDrawn = {s.x1, s.y1};
        drawnBefore = true;
    }

    return clipped;
}
