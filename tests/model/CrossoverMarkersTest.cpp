#include <gtest/gtest.h>

#include "model/CrossoverMarkers.h"

#include <climits>

namespace
{
constexpr int width = 723;

TEST (CrossoverMarkers, TextAndPublishedValueOfAMarker)
{
    struct
    {
        int x;
        const char* text;
        const char* published;
    } const cases[] = {
        {34, "21", "21"},        // the blue marker's start
        {30, "20", "20"},        // 20 Hz exactly
        {200, "115", "115"},     // 111.6 Hz, steps of 5 up to 500 Hz
        {400, "850", "850"},     // 843.7 Hz, steps of 10 up to 1 kHz
        {450, "1.40k", "1400"},  // two decimals from 1 kHz
        {600, "6.38k", "6380"},  //
        {650, "10.6k", "10600"}, // one decimal above 10 kHz
        {713, "20.0k", "20000"}, // the right border
        {0, "15", "15"},         // left of 20 Hz, still on the page
        {722, "21.9k", "21900"}, // the page's last pixel
    };

    for (const auto& c : cases)
    {
        const auto text = CrossoverMarkers::textFor (CrossoverMarkers::frequencyAt (c.x, width));
        EXPECT_EQ (text, c.text) << "x " << c.x;
        EXPECT_EQ (CrossoverMarkers::publishedText (text), c.published) << "x " << c.x;
    }
}

TEST (CrossoverMarkers, FrequencyAxis)
{
    EXPECT_DOUBLE_EQ (CrossoverMarkers::xOf (20.0, width), 30.0);
    EXPECT_DOUBLE_EQ (CrossoverMarkers::xOf (20000.0, width), 713.0);
    EXPECT_NEAR (CrossoverMarkers::xOf (1000.0, width), 416.8, 0.05);

    for (int x : {0, 34, 200, 400, 722})
        EXPECT_NEAR (CrossoverMarkers::xOf (CrossoverMarkers::frequencyAt (x, width), width), x, 1e-9) << x;
}

TEST (CrossoverMarkers, TextRulesAtTheirBorders)
{
    struct
    {
        double hz;
        const char* text;
    } const cases[] = {
        {20.8, "21"},        {99.4, "100"},      {99.6, "100"},      {111.6, "115"},    {500.4, "505"},
        {500.6, "510"},      {843.7, "850"},     {999.9, "1000"},    {1000.0, "1.00k"}, {2318.0, "2.32k"},
        {10000.0, "10.00k"}, {10001.0, "10.0k"}, {10578.0, "10.6k"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (CrossoverMarkers::textFor (c.hz), c.text) << c.hz << " Hz";
}

TEST (CrossoverMarkers, MarkersShowWhereverTheirFrequencyCanBeWritten)
{
    // Off the page but within the frequencies a label can carry: drawn
    // (partly or not at all visible) and published as their own. Farther
    // out: not drawn, and the nearer border published.
    struct
    {
        int x;
        bool drawn;
        const char* text;
        const char* published;
    } const cases[] = {
        {-20, true, "13", "13"},              // left of the page, label partly on it
        {760, true, "32.2k", "32200"},        // green dragged past the right border
        {-1, true, "15", "15"},               //
        {723, true, "22.1k", "22100"},        //
        {-334, true, "1", "1"},               // just above half a hertz
        {-335, false, "1", "1"},              // below it
        {1099, true, "992.0k", "992000"},     // just below 999.9 kHz
        {1100, false, "999.9k", "999900"},    // above it
        {-100000, false, "1", "1"},           // a vanishing frequency
        {INT_MIN, false, "1", "1"},           //
        {100000, false, "999.9k", "999900"},  // an infinite one
        {INT_MAX, false, "999.9k", "999900"}, //
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (CrossoverMarkers::isDrawn (c.x, width), c.drawn) << "x " << c.x;
        const auto text = CrossoverMarkers::textAt (c.x, width);
        ASSERT_TRUE (text.has_value()) << "x " << c.x;
        EXPECT_EQ (*text, c.text) << "x " << c.x;
        EXPECT_EQ (CrossoverMarkers::publishedText (*text), c.published) << "x " << c.x;
    }

    // A page not laid out yet has no axis: nothing drawn or published.
    for (int w : {0, 40, -5})
    {
        EXPECT_FALSE (CrossoverMarkers::isDrawn (34, w)) << "width " << w;
        EXPECT_FALSE (CrossoverMarkers::textAt (34, w).has_value()) << "width " << w;
    }

    // Every position publishes whole hertz the output-band panel reads back
    // as written; a drawn marker publishes its own frequency's text.
    for (int x = -2000; x <= 2000; ++x)
    {
        const auto text = *CrossoverMarkers::textAt (x, width);
        const auto published = CrossoverMarkers::publishedText (text);
        ASSERT_TRUE (published.containsOnly ("0123456789")) << x << ": " << published;
        ASSERT_GE (published.getIntValue(), 1) << x;
        ASSERT_LE (published.getIntValue(), 999900) << x;

        if (CrossoverMarkers::isDrawn (x, width))
        {
            ASSERT_EQ (text, CrossoverMarkers::textFor (CrossoverMarkers::frequencyAt (x, width))) << x;
        }
    }
}

TEST (CrossoverMarkers, GrabDistance)
{
    struct
    {
        int mouse, position;
        bool grabbed;
    } const cases[] = {
        {34, 34, true},       {30, 34, true},      {38, 34, true},      {29, 34, false},
        {39, 34, false},      {0, INT_MIN, false}, {0, INT_MAX, false}, {INT_MIN, INT_MAX, false},
        {-2, INT_MIN, false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (CrossoverMarkers::isWithinReach (c.mouse, c.position), c.grabbed) << c.mouse << " to " << c.position;
}

TEST (CrossoverMarkers, DragLimits)
{
    struct
    {
        const char* name;
        int (*limit) (int, int);
        int x, other, expected;
    } const cases[] = {
        {"blue free", CrossoverMarkers::limitBlue, 100, 400, 100},
        {"blue stops at 30", CrossoverMarkers::limitBlue, 12, 400, 30},
        {"blue at 30 itself", CrossoverMarkers::limitBlue, 30, 400, 30},
        {"blue stops 40 before green", CrossoverMarkers::limitBlue, 390, 400, 360},
        {"blue below 30 when green is below 70", CrossoverMarkers::limitBlue, 12, 60, 20},
        {"blue with green far left", CrossoverMarkers::limitBlue, 100, INT_MIN, INT_MIN},
        {"blue with green far right", CrossoverMarkers::limitBlue, 100, INT_MAX, 100},
        {"green free", CrossoverMarkers::limitGreen, 500, 34, 500},
        {"green stops 40 after blue", CrossoverMarkers::limitGreen, 50, 34, 74},
        {"green past the right border", CrossoverMarkers::limitGreen, 900, 34, 900},
        {"green with blue far right", CrossoverMarkers::limitGreen, 500, INT_MAX, INT_MAX},
        {"green with blue far left", CrossoverMarkers::limitGreen, 500, INT_MIN, 500},
        {"red free, no lower limit", CrossoverMarkers::limitRed, -20, width, -20},
        {"red stops at the right border", CrossoverMarkers::limitRed, 800, width, 713},
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.limit (c.x, c.other), c.expected) << c.name;
}
} // namespace
