/*
 * Clips a path to a rectangle in double precision, measures its drawn length, and reduces it to
 * per-column vertical spans. clip runs each segment through keepSide against the four edges in
 * turn and rebuilds sub-paths from the pieces that survive. length and columnSpans both walk the
 * path through forEachLine, which reports line elements only.
 */
#include "model/TraceClipper.h"

#include <cmath>
#include <limits>

namespace
{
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
    // The denominator is never zero, because one end lies on the kept side (inclusive) and the
    // other strictly beyond it. Example: with in at x 10, out at x 1010 and bound 713, out moves
    // 70.3 % of the way along.
    out = in + (out - in) * ((bound - coordinate (in)) / (coordinate (out) - coordinate (in)));

    // Set exactly, so rounding in the interpolation cannot leave the end a hair outside when the
    // next edge is tested.
    if (onX)
        out.x = bound;
    else
        out.y = bound;

    return true;
}

bool clipSegment (juce::Point<double>& a, juce::Point<double>& b, juce::Rectangle<double> r)
{
    // Each call narrows a and b for the next one, and the first edge that drops the segment ends
    // the chain.
    return keepSide (a, b, true, r.getX(), false) && keepSide (a, b, true, r.getRight(), true) &&
           keepSide (a, b, false, r.getY(), false) && keepSide (a, b, false, r.getBottom(), true);
}

// Calls line (from, to) for every line of the path.
template <typename LineFunction> void forEachLine (const juce::Path& path, LineFunction&& line)
{
    juce::Point<float> current;

    for (juce::Path::Iterator it (path); it.next();)
    {
        const juce::Point<float> end{it.x1, it.y1};

        if (it.elementType == juce::Path::Iterator::lineTo)
            line (current, end);

        // Curve and close elements neither report a line nor move the current point.
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            current = end;
    }
}

} // namespace

bool TraceClipper::needsClipping (const juce::Path& path, juce::Rectangle<float> area)
{
    return ! area.contains (path.getBounds());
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

        // A new sub-path starts unjoined, so pieces from two sub-paths are never linked.
        if (it.elementType == Element::startNewSubPath)
        {
            current = end;
            drawnBefore = false;
            continue;
        }

        auto from = current, to = end;
        // The next segment starts from the real end, not from the clipped one.
        current = end;

        if (! clipSegment (from, to, box))
        {
            // A segment wholly outside breaks the run, so the next visible piece starts its own
            // sub-path.
            drawnBefore = false;
            continue;
        }

        // A piece that begins where the last drawn one ended continues it; a piece entering
        // anywhere else starts anew.
        if (! drawnBefore || from != lastDrawn)
            clipped.startNewSubPath (from.toFloat());

        clipped.lineTo (to.toFloat());
        lastDrawn = to;
        drawnBefore = true;
    }

    return clipped;
}

double TraceClipper::length (const juce::Path& path)
{
    double total = 0.0;
    forEachLine (path, [&total] (juce::Point<float> a, juce::Point<float> b)
                 { total += a.toDouble().getDistanceFrom (b.toDouble()); });
    return total;
}

std::vector<std::optional<juce::Range<float>>> TraceClipper::columnSpans (const juce::Path& path, int width)
{
    const auto columns = juce::jmax (0, width);

    // No column to cover: a line across x = 0 would otherwise land in column 0.
    if (columns == 0)
        return {};

    // These start values are ones no line can keep, so a column no line reaches keeps top above
    // bottom and gets no span below.
    std::vector<float> top ((size_t)columns, std::numeric_limits<float>::max());
    std::vector<float> bottom ((size_t)columns, std::numeric_limits<float>::lowest());

    forEachLine (path,
                 [&] (juce::Point<float> a, juce::Point<float> b)
                 {
                     // After the swap, a is the left end.
                     if (b.x < a.x)
                         std::swap (a, b);

                     // Lines wholly left of column 0, or starting at or past the right edge of the
                     // last column, touch no column.
                     if (b.x < 0.0f || (double)a.x >= (double)columns)
                         return;

                     // Limited before the conversion, so a far-off end stays a valid int.
                     const auto first = (int)std::floor (juce::jmax (0.0, (double)a.x));
                     const auto last = (int)std::floor (juce::jmin ((double)(columns - 1), (double)b.x));
                     const auto cover = [&] (int c, float y0, float y1)
                     {
                         top[(size_t)c] = juce::jmin (top[(size_t)c], y0, y1);
                         bottom[(size_t)c] = juce::jmax (bottom[(size_t)c], y0, y1);
                     };

                     // A vertical line, or one that stays inside a single column, covers its whole
                     // y range in that column.
                     if (first == last || ! (b.x > a.x))
                     {
                         cover (first, a.y, b.y);
                         return;
                     }

                     // The rows between the column's edges; the end columns
                     // hold only part of the line.
                     const auto slope = (b.y - a.y) / (b.x - a.x);
                     const auto yAt = [&] (float x) { return a.y + (x - a.x) * slope; };
                     // Example: a (2.5, 0) to b (5.5, 30) has slope 10. Column 2 gets 0 to 5 and
                     // column 5 gets 25 to 30, while columns 3 and 4 get 5 to 15 and 15 to 25.
                     cover (first, yAt (juce::jmax (a.x, (float)first)), yAt ((float)(first + 1)));
                     cover (last, yAt ((float)last), yAt (juce::jmin (b.x, (float)(last + 1))));

                     for (int c = first + 1; c < last; ++c)
                     {
                         const auto y0 = yAt ((float)c);
                         // A full column is one pixel wide, so the y at its right edge is y0 plus
                         // the slope.
                         const auto y1 = y0 + slope;
                         top[(size_t)c] = std::min (top[(size_t)c], std::min (y0, y1));
                         bottom[(size_t)c] = std::max (bottom[(size_t)c], std::max (y0, y1));
                     }
                 });

    std::vector<std::optional<juce::Range<float>>> spans ((size_t)columns);

    for (size_t c = 0; c < spans.size(); ++c)
        if (top[c] <= bottom[c])
            spans[c] = juce::Range<float> (top[c], bottom[c]);

    return spans;
}
