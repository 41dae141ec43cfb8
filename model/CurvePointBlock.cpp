/*
 * Lays out one curve command's arguments from control point centres. For m sent points, the shared
 * build fills x entries 0 to m + 1 (start, points, end) and y entries m + 2 to 2m + 3 in the same
 * order. inPixels converts both halves by a plain cast and inHertz converts them through the two
 * frames. flatInHertz takes an inHertz result and forces four gains to zero.
 */
#include "model/CurvePointBlock.h"

namespace
{
template <typename XValue, typename YValue>
CurvePointBlock build (const juce::Array<juce::Point<int>>& centres, int startY, int endY, float from, float to,
                       int flag, XValue xValue, YValue yValue)
{
    CurvePointBlock b;
    // Only the first m centres are used. With m at its cap of 62, the end's y lands at 2 * 62 + 3
    // = 127, the block's last entry.
    const auto m = CurvePointBlock::sentCount (centres.size());

    b.n = m + 2;
    b.from = from;
    b.to = to;
    b.flag = flag;

    for (int i = 0; i < m; ++i)
    {
        b.block[(size_t)(1 + i)] = xValue (centres.getReference (i).x);
        b.block[(size_t)(m + 3 + i)] = yValue (centres.getReference (i).y);
    }

    // The ends' x are fixed markers for the device, in pixels too.
    b.block[0] = 1.0f;
    b.block[(size_t)(m + 1)] = 24000.0f;
    b.block[(size_t)(m + 2)] = yValue (startY);
    b.block[(size_t)(2 * m + 3)] = yValue (endY);
    return b;
}
} // namespace

int CurvePointBlock::sentCount (int count)
{
    // A negative count gives 0 points and a count of 70 gives 62.
    return juce::jlimit (0, maxSentPoints, count);
}

CurvePointBlock CurvePointBlock::inPixels (const juce::Array<juce::Point<int>>& centres, int startY, int endY,
                                           float fromX, float toX, int flag)
{
    const auto asFloat = [] (int v) { return (float)v; };
    return build (centres, startY, endY, fromX, toX, flag, asFloat, asFloat);
}

CurvePointBlock CurvePointBlock::inHertz (const juce::Array<juce::Point<int>>& centres, int startY, int endY,
                                          float fromX, float toX, int flag, const CurveFrame& markerFrame,
                                          const CurveFrame& pointFrame)
{
    // The From and To markers go through markerFrame's grid axis, while point x, point y and both
    // end ys go through pointFrame.
    return build (
        centres, startY, endY, (float)markerFrame.markerFrequency (fromX), (float)markerFrame.markerFrequency (toX),
        flag, [&] (int cx) { return (float)pointFrame.pointFrequency (cx); },
        [&] (int y) { return pointFrame.gain (y); });
}

CurvePointBlock CurvePointBlock::flatInHertz (const juce::Array<juce::Point<int>>& centres, int startY, int endY,
                                              float fromX, float toX, const CurveFrame& markerFrame,
                                              const CurveFrame& pointFrame)
{
    auto b = inHertz (centres, startY, endY, fromX, toX, 1, markerFrame, pointFrame);
    // When two points are sent, entries 4 to 7 are the whole y half: start, both points, end.
    std::fill (b.block.begin() + 4, b.block.begin() + 8, 0.0f);
    return b;
}
