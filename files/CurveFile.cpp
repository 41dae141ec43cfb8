/*
 * Writes a target curve as XML and reads one back in two stages. Saving lists the points as
 * circle0, circle1 and so on, then the two ends and the two markers, through XmlChildList and
 * XmlTextWriter. Loading lets StrictXmlReader hand over each child of the root; readChild sorts
 * each into Stored as raw doubles. fit then clamps those to the editor's size, turns each point's
 * corner into 12 by 12 handle bounds, and stops at maxPoints. A read error drops everything
 * gathered.
 */
#include "files/CurveFile.h"

#include "files/StrictXmlReader.h"
#include "files/XmlNumbers.h"
#include "files/XmlTextWriter.h"

#include <cmath>
#include <type_traits>

namespace
{
constexpr int handleSize = 12;
constexpr int halfHandle = handleSize / 2;

// A number from a file kept within [low, high], or nothing when it is not
// a finite number.
std::optional<double> within (double v, double low, double high)
{
    // NaN and infinities are refused before clamping, since jlimit passes a NaN through unchanged.
    if (! std::isfinite (v))
        return std::nullopt;

    // The callers raise a negative upper bound to 0 first, so low never exceeds high here.
    return juce::jlimit (low, high, v);
}

// One child of the root: an end, a marker, or else a point.
void readChild (const StrictXmlReader::Element& e, CurveFile::Stored& stored)
{
    using Stored = CurveFile::Stored;
    // Names are matched without regard to case, so P1 or CURRENTPOS count as ends and markers too.
    // Any other name, circle or not, becomes a point in file order.
    const auto tag = juce::String::fromUTF8 (e.name().data(), (int)e.name().size());
    const auto real = [&e] (const char* name) { return XmlNumbers::real (e.attribute (name)); };

    // Through keep, a later finite value of the same end or marker replaces an earlier one, and a
    // non-finite one leaves the earlier value in place.
    if (tag.equalsIgnoreCase ("p1"))
        Stored::keep (stored.startY, real ("p1y"));
    else if (tag.equalsIgnoreCase ("p2"))
        Stored::keep (stored.endY, real ("p2y"));
    else if (tag.equalsIgnoreCase ("currentPos"))
        Stored::keep (stored.currentPos, real ("currentPos"));
    else if (tag.equalsIgnoreCase ("currentPosH"))
        Stored::keep (stored.currentPosH, real ("currentPosH"));
    else
        stored.corners.emplace_back (real ("x"), real ("y"));
}
} // namespace

XmlChildList CurveFile::Contents::children() const
{
    XmlChildList list;
    int index = 0;

    // Points are numbered from 0 in the editor's order, which load keeps when it rebuilds them.
    for (const auto& corner : handleCorners)
        list.add ("circle" + juce::String (index++), "x", juce::String (corner.x), "y", juce::String (corner.y));

    list.add ("p1", "p1x", juce::String (startPoint.x), "p1y", juce::String (startPoint.y));
    list.add ("p2", "p2x", juce::String (endPoint.x), "p2y", juce::String (endPoint.y));
    list.add ("currentPos", "currentPos", juce::String (currentPos));
    list.add ("currentPosH", "currentPosH", juce::String (currentPosH));
    return list;
}

juce::Result CurveFile::save (const juce::File& file, const Contents& contents)
{
    const auto list = contents.children();
    return XmlTextWriter::writeFile (file, "circles", [&] (XmlTextWriter& w) { w.children (list); });
}

std::optional<juce::Rectangle<int>> CurveFile::handleBounds (double x, double y, int editorWidth, int editorHeight)
{
    // The stored corner goes through the centre and back in single
    // precision, as it always has; the centre stays on the editor.
    const auto cx = within (x + halfHandle, 0.0, juce::jmax (0, editorWidth));
    const auto cy = within (y + halfHandle, 0.0, juce::jmax (0, editorHeight));

    if (! cx.has_value() || ! cy.has_value())
        return std::nullopt;

    return juce::Rectangle<int> ((int)((float)*cx - (float)halfHandle), (int)((float)*cy - (float)halfHandle),
                                 handleSize, handleSize);
}

void CurveFile::Stored::keep (std::optional<double>& into, double value)
{
    if (std::isfinite (value))
        into = value;
}

CurveFile::Loaded CurveFile::fit (const Stored& stored, int editorWidth, int editorHeight)
{
    Loaded loaded;
    // A negative editor size is taken as 0, so every value is then fitted to 0.
    const auto width = (double)juce::jmax (0, editorWidth);
    const auto height = (double)juce::jmax (0, editorHeight);

    // A value from the file kept within [0, limit]; the ends' int y is cut
    // toward zero.
    const auto fitted = [] (auto& into, const std::optional<double>& v, double limit)
    {
        using Value = typename std::remove_reference_t<decltype (into)>::value_type;

        if (v.has_value())
            into = (Value)juce::jlimit (0.0, limit, *v);
    };

    fitted (loaded.startY, stored.startY, height);
    fitted (loaded.endY, stored.endY, height);
    fitted (loaded.currentPos, stored.currentPos, width);
    fitted (loaded.currentPosH, stored.currentPosH, width);

    for (const auto& corner : stored.corners)
    {
        // Only points that produce bounds count toward maxPoints, so a corner with a non-finite
        // value is skipped and the next one can take its place.
        if ((int)loaded.handleBounds.size() >= maxPoints)
            break;

        if (const auto bounds = handleBounds (corner.x, corner.y, editorWidth, editorHeight))
            loaded.handleBounds.push_back (*bounds);
    }

    return loaded;
}

std::optional<CurveFile::Loaded> CurveFile::load (const juce::File& file, int editorWidth, int editorHeight,
                                                  juce::String& error)
{
    Stored stored;

    // The root's name plays no part; only its children are read.
    error = StrictXmlReader::readFile (file, maxFileBytes,
                                       [&stored] (const StrictXmlReader::Element& e)
                                       {
                                           // Depth 1 holds the root's children; deeper elements
                                           // are ignored.
                                           if (e.depth() == 1)
                                               readChild (e, stored);
                                       });

    // Values gathered before the error are not returned.
    if (error.isNotEmpty())
        return std::nullopt;

    return fit (stored, editorWidth, editorHeight);
}
