#pragma once

#include "model/CurveFrame.h"

#include <array>

// The arguments of one curve command (D,P or A,T) after its letters: the
// point count n (ends included), the From and To marker values, the flag,
// and the 128-entry point block: n x values, then n y values, the ends
// first and last in each half, zero after the data.
class CurvePointBlock
{
public:
    static constexpr int blockSize = 128;

    // A block never needs more than 128 entries: at most 62 control points
    // are sent, the leftmost ones.
    static constexpr int maxSentPoints = 62;

    int n = 2;
    float from = 0.0f;
    float to = 0.0f;
    int flag = 1;
    std::array<float, blockSize> block{};

    // The curve in the editor's pixels. `centres` are the control points
    // in the order they are sent (ascending x).
    static CurvePointBlock inPixels (const juce::Array<juce::Point<int>>& centres, int startY, int endY, float fromX,
                                     float toX, int flag);

    // The curve in hertz and decibels. The markers' frequencies follow the
    // grid of `markerFrame`, the points' values `pointFrame`.
    static CurvePointBlock inHertz (const juce::Array<juce::Point<int>>& centres, int startY, int endY, float fromX,
                                    float toX, int flag, const CurveFrame& markerFrame, const CurveFrame& pointFrame);

    // The A,T of a reset to flat: as inHertz with flag 1, but entries 4 to
    // 7 (the four gains of two control points) exactly 0 dB.
    static CurvePointBlock flatInHertz (const juce::Array<juce::Point<int>>& centres, int startY, int endY, float fromX,
                                        float toX, const CurveFrame& markerFrame, const CurveFrame& pointFrame);

    // Number of control points a block carries out of `count`.
    static int sentCount (int count);
};
