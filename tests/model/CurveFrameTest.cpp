/*
 * Checks how a 698 by 297 curve frame maps between pixels, hertz and decibels: the grid axis and
 * its inverse for markers, a separate axis for points, the horizontal grid lines, the gain of a
 * row, and the texts built from these.
 */
#include "model/CurveFrame.h"

#include <gtest/gtest.h>

namespace
{
const CurveFrame frame (698, 297);
}

TEST (CurveFrame, GridAxisAndItsLandmarks)
{
    // The grid axis runs from x 15 at 20 Hz to x 688 at 24 kHz, a span of 673 pixels.
    EXPECT_DOUBLE_EQ (frame.gridX (20.0), 15.0);
    EXPECT_NEAR (frame.gridX (24000.0), 15.0 + 673.0, 1e-9);
    EXPECT_NEAR (frame.x100(), frame.gridX (100.0), 1e-9);
    EXPECT_NEAR (frame.x10k(), frame.gridX (10000.0), 1e-9);
    EXPECT_NEAR (frame.x20k(), frame.gridX (20000.0), 1e-9);
    EXPECT_EQ ((int)frame.gridX (1000.0), 386);
}

TEST (CurveFrame, MarkerFrequencyIsTheInverseOfTheGridAxis)
{
    // Pixel 13 lies left of the 20 Hz line, so its frequency falls just under 20 Hz.
    EXPECT_EQ ((float)frame.markerFrequency (13.0), 19.583008f);
    EXPECT_EQ ((float)frame.markerFrequency (688.0), 24000.0f);

    for (auto hz : {20.0, 100.0, 1000.0, 12345.0})
        EXPECT_NEAR (frame.markerFrequency (frame.gridX (hz)), hz, hz * 1e-12);
}

TEST (CurveFrame, MarkerLimitIsThe24kHzLineTruncated)
{
    EXPECT_EQ (frame.markerLimit(), 688);
}

TEST (CurveFrame, PointFrequencyHasItsOwnMapping)
{
    // The point axis puts 20 Hz at x 10 and 20 kHz near x 668, so one pixel gives different hertz
    // here than on the grid.
    EXPECT_EQ ((float)frame.pointFrequency (300), 419.97021f);
    EXPECT_EQ ((float)frame.pointFrequency (500), 3428.2512f);
    EXPECT_EQ (frame.pointFrequency (10), 20.0);
    EXPECT_NEAR (frame.pointFrequency (668), 20000.0, 1e-3);

    // A point on the grid's 1 kHz line is not sent as 1 kHz.
    EXPECT_NEAR (frame.pointFrequency (386), 1035.895, 1e-3);
}

TEST (CurveFrame, VerticalFrame)
{
    const std::pair<int, int> lines[] = {{0, 5}, {1, 22}, {2, 40}, {6, 112}, {16, 292}};

    for (auto [i, y] : lines)
        EXPECT_EQ (frame.gridLineY (i), y) << "line " << i;

    EXPECT_EQ (frame.restY(), 112);
    EXPECT_EQ (frame.restHandleTop(), 106);
    EXPECT_EQ (frame.zeroY(), 100.125f);
    // Gain is 1/16 dB per pixel above zeroY: (100.125 - 112) * 0.0625 = -0.7421875.
    EXPECT_EQ (frame.gain (112), -0.7421875f);
    EXPECT_EQ (frame.gain (6), (100.125f - 6.0f) * 0.0625f);
}

TEST (CurveFrame, PointLabels)
{
    // Frequencies are written as whole hertz with the fraction dropped, so 419.97 Hz shows as 419.
    EXPECT_EQ (frame.pointLabel (300, 112), "419Hz  0dB");
    EXPECT_EQ (frame.pointLabel (386, 291), "1035Hz  -11dB");
    EXPECT_EQ (frame.pointLabel (10, 6), "20Hz  6dB");
}

TEST (CurveFrame, MarkerTexts)
{
    const std::pair<double, const char*> cases[] = {
        {19.583008, "20"}, {24000.0, "24.00k"}, {12340.0, "12.34k"}, {10000.0, "10.0k"},
        {1500.0, "1.5k"},  {1000.0, "1.0k"},    {103.0, "105"},      {250.0, "250"},
        {499.6, "500"},    {600.0, "600"},      {50.0, "50"},
    };

    for (auto [hz, text] : cases)
        EXPECT_EQ (CurveFrame::markerText (hz), text) << hz;
}
