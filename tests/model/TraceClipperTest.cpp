/*
 * Exercises TraceClipper on plain juce::Path lines. It checks needsClipping, which tells whether a
 * path leaves a rectangle, and clip, which cuts a path to that rectangle, including lines whose
 * far ends lie near the float limit. It also checks length and columnSpans, which gives for each
 * whole x column the range of y that the path covers there. The expected values are worked out
 * from the slopes of the lines, and pointsOf turns a path back into its points for comparison.
 */
#include <gtest/gtest.h>

#include "model/TraceClipper.h"

#include <climits>

namespace
{
// The same 723 by 327 page that result traces are drawn on.
const juce::Rectangle<float> page (0.0f, 0.0f, 723.0f, 327.0f);

// One point per path element: the start of each subpath and the end of each line.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
        points.push_back ({it.x1, it.y1});

    return points;
}

// A path that only touches the edges (0, 10) and (723, 327) does not count as leaving the area.
TEST (TraceClipper, OnlyPathsLeavingTheAreaAreCut)
{
    juce::Path inside, out, far;
    inside.startNewSubPath (0.0f, 10.0f);
    inside.lineTo (723.0f, 327.0f);
    out.startNewSubPath (30.0f, 10.0f);
    out.lineTo (40.0f, -1.0f);
    // 3.4e38 lies close to the largest float, so the cut point must be found without the
    // arithmetic overflowing.
    far.startNewSubPath (30.0f, 3.4e38f);
    far.lineTo (31.0f, 150.0f);

    EXPECT_FALSE (TraceClipper::needsClipping (inside, page));
    EXPECT_TRUE (TraceClipper::needsClipping (out, page));
    EXPECT_TRUE (TraceClipper::needsClipping (far, page));
}

// In "from far below", the line falls almost vertically, so it crosses the bottom edge (y 327) at
// x 31, the near end's x. "To far above and back" crosses the top edge (y 0) near x 100 on the way
// up and near x 102 on the way down.
TEST (TraceClipper, CutsLinesAtTheAreaAndKeepsTheNearEndsPrecise)
{
    struct
    {
        const char* name;
        std::vector<juce::Point<float>> trace, cut;
    } const cases[] = {
        {"inside stays", {{10, 10}, {20, 20}, {30, 10}}, {{10, 10}, {20, 20}, {30, 10}}},
        {"from far below", {{30, 3.4e38f}, {31, 150}}, {{31, 327}, {31, 150}}},
        {"to far above and back",
         {{100, 150}, {101, -3.4e38f}, {102, 150}},
         {{100, 150}, {100, 0}, {102, 0}, {102, 150}}},
        {"across the left border", {{-100, 100}, {100, 100}}, {{0, 100}, {100, 100}}},
        {"wholly outside", {{-100, 100}, {-50, 100}}, {}},
    };

    for (const auto& c : cases)
    {
        juce::Path trace;
        trace.startNewSubPath (c.trace.front());

        for (size_t i = 1; i < c.trace.size(); ++i)
            trace.lineTo (c.trace[i]);

        const auto cut = pointsOf (TraceClipper::clip (trace, page));
        // A path wholly outside comes back with no points at all.
        ASSERT_EQ (cut.size(), c.cut.size()) << c.name;

        for (size_t i = 0; i < cut.size(); ++i)
        {
            EXPECT_NEAR (cut[i].x, c.cut[i].x, 0.001f) << c.name << ", point " << i;
            EXPECT_NEAR (cut[i].y, c.cut[i].y, 0.001f) << c.name << ", point " << i;
        }
    }
}

TEST (TraceClipper, LengthAndColumnSpans)
{
    juce::Path trace;
    trace.startNewSubPath (1.5f, 10.0f);
    // 3 columns across and 30 rows down: 10 rows per column, with length √(9 + 900).
    trace.lineTo (4.5f, 40.0f); // 10 rows per column
    trace.lineTo (4.5f, 60.0f); // straight down in column 4
    // This starts a new subpath, so nothing joins (4.5, 60) to (8, 5); that is why columns 5 to 7
    // stay empty.
    trace.startNewSubPath (8.0f, 5.0f);
    trace.lineTo (20.0f, 5.0f); // flat, partly beyond the 10 columns

    // Length adds each line of each subpath: √909 + 20 + 12. The gap between the two subpaths adds
    // nothing.
    EXPECT_NEAR (TraceClipper::length (trace), std::sqrt (9.0 + 900.0) + 20.0 + 12.0, 0.001);

    const auto spans = TraceClipper::columnSpans (trace, 10);
    ASSERT_EQ (spans.size(), 10u);

    // Column c covers x from c to c + 1. Column 1 holds x 1.5 to 2, so rows 10 to 15. Column 4
    // holds x 4 to 4.5 (rows 35 to 40) plus the vertical line to 60. The flat line gives a single
    // row in columns 8 and 9; its part beyond x 10 is not kept.
    const std::optional<juce::Range<float>> expected[] = {
        {}, {{10.0f, 15.0f}}, {{15.0f, 25.0f}}, {{25.0f, 35.0f}}, {{35.0f, 60.0f}}, {}, {},
        {}, {{5.0f, 5.0f}},   {{5.0f, 5.0f}},
    };

    for (size_t c = 0; c < spans.size(); ++c)
    {
        ASSERT_EQ (spans[c].has_value(), expected[c].has_value()) << "column " << c;

        if (spans[c])
        {
            EXPECT_NEAR (spans[c]->getStart(), expected[c]->getStart(), 0.001f) << "column " << c;
            EXPECT_NEAR (spans[c]->getEnd(), expected[c]->getEnd(), 0.001f) << "column " << c;
        }
    }

    // A width of zero gives no columns at all.
    EXPECT_TRUE (TraceClipper::columnSpans (trace, 0).empty());
}

// No columns at all, and lines whose ends lie far beyond the columns: the
// spans stay within their columns.
TEST (TraceClipper, ColumnSpansOfNoColumnsAndOfFarEnds)
{
    juce::Path acrossZero;
    acrossZero.startNewSubPath (-3.0f, 10.0f);
    acrossZero.lineTo (5.0f, 20.0f);

    // Negative widths, INT_MIN among them, give an empty result just as zero does.
    for (int width : {0, -1, INT_MIN})
        EXPECT_TRUE (TraceClipper::columnSpans (acrossZero, width).empty()) << "width " << width;

    // From far left to far right, rising by 10 rows: 5 rows up at every column.
    juce::Path far;
    far.startNewSubPath (-1.0e30f, 0.0f);
    far.lineTo (1.0e30f, 10.0f);
    // The line's midpoint is at x 0, with y 5. Over 4 columns the rise is about 4 · 10 / 2e30, so
    // every span comes out as 5 to 5.
    const auto spans = TraceClipper::columnSpans (far, 4);
    ASSERT_EQ (spans.size(), 4u);

    for (size_t c = 0; c < spans.size(); ++c)
    {
        ASSERT_TRUE (spans[c].has_value()) << "column " << c;
        EXPECT_NEAR (spans[c]->getStart(), 5.0f, 0.001f) << "column " << c;
        EXPECT_NEAR (spans[c]->getEnd(), 5.0f, 0.001f) << "column " << c;
    }
}

// Lines on the area's own edges are inside it: each keeps its whole length.
TEST (TraceClipper, LinesOnTheEdgesKeepTheirLength)
{
    struct
    {
        const char* name;
        juce::Point<float> from, to;
    } const cases[] = {
        {"left edge", {0, 20}, {0, 300}},
        {"right edge", {723, 20}, {723, 300}},
        {"top edge", {30, 0}, {700, 0}},
        {"bottom edge", {30, 327}, {700, 327}},
        {"bottom edge, right to left", {700, 327}, {30, 327}},
    };

    for (const auto& c : cases)
    {
        juce::Path line;
        line.startNewSubPath (c.from);
        line.lineTo (c.to);

        // Clipping must keep the line whole, in either direction along the edge, rather than
        // dropping it as outside.
        EXPECT_NEAR (TraceClipper::length (TraceClipper::clip (line, page)), c.from.getDistanceFrom (c.to), 0.001)
            << c.name;
    }
}

// A steep line's end columns hold only their part of it: the first starts at
// the line's start, the last ends at its end.
TEST (TraceClipper, ColumnSpansOfSteepLinesEndAtTheirEnds)
{
    // The line has a slope of 10 rows per column. The first and last columns cover only half a
    // column of x, so they hold 5 rows each, and the middle column holds 10.
    struct
    {
        const char* name;
        juce::Point<float> from, to;
        std::vector<juce::Range<float>> spans; // columns 0, 1, 2, ...
    } const cases[] = {
        {"falling", {0.5f, 0}, {2.5f, 20}, {{0, 5}, {5, 15}, {15, 20}}},
        {"falling, drawn backwards", {2.5f, 20}, {0.5f, 0}, {{0, 5}, {5, 15}, {15, 20}}},
        {"rising", {0.5f, 20}, {2.5f, 0}, {{15, 20}, {5, 15}, {0, 5}}},
        {"ending inside its last column",
         {0.25f, 0},
         {3.75f, 35},
         {{0, 7.5f}, {7.5f, 17.5f}, {17.5f, 27.5f}, {27.5f, 35}}},
    };

    for (const auto& c : cases)
    {
        juce::Path line;
        line.startNewSubPath (c.from);
        line.lineTo (c.to);

        // With 6 columns, the columns past those listed in the case must be empty.
        const auto spans = TraceClipper::columnSpans (line, 6);
        ASSERT_EQ (spans.size(), 6u) << c.name;

        for (size_t column = 0; column < spans.size(); ++column)
        {
            // A span runs from its smaller y to its larger y, whichever way the line was drawn.
            const auto expected = column < c.spans.size() ? std::optional<juce::Range<float>> (c.spans[column])
                                                          : std::optional<juce::Range<float>>();
            ASSERT_EQ (spans[column].has_value(), expected.has_value()) << c.name << ", column " << column;

            if (expected)
            {
                EXPECT_NEAR (spans[column]->getStart(), expected->getStart(), 0.001f)
                    << c.name << ", column " << column;
                EXPECT_NEAR (spans[column]->getEnd(), expected->getEnd(), 0.001f) << c.name << ", column " << column;
            }
        }
    }
}
} // namespace
