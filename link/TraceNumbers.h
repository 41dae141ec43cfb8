#pragma once

// The numbers the unit gives its measured results: a result header's trace
// number, which also names the result's file (CacheFiles::resultPath). The
// measuring points are 1 to 5, the left and right results 11 and 12; the
// numbers between are kept as files too, though nothing shows them.
namespace TraceNumbers
{
constexpr int firstPoint = 1, lastPoint = 5;
constexpr int left = 11, right = 12;

// A result header outside these gets no file: any number would let a sender
// create files without end.
constexpr int firstKept = firstPoint, lastKept = right;

constexpr bool isPoint (int n) noexcept
{
    return n >= firstPoint && n <= lastPoint;
}

constexpr bool isChannel (int n) noexcept
{
    return n == left || n == right;
}

constexpr bool isKept (int n) noexcept
{
    return n >= firstKept && n <= lastKept;
}

// The response page holds its traces in one row: the points in order, then
// left and right. The place in that row of a point's trace, and of a
// channel's (11 -> 5, 12 -> 6).
constexpr int pointCount = lastPoint - firstPoint + 1;
constexpr int traceCount = pointCount + 2;

constexpr int pointSlot (int n) noexcept
{
    return n - firstPoint;
}

constexpr int channelSlot (int n) noexcept
{
    return pointCount + (n - left);
}
} // namespace TraceNumbers
