/*
 * Checks the float block that carries a curve: a count, a from-to span, a flag and two sections,
 * one of x positions and one of gains, for the two ends and the control points between them.
 * inPixels copies pixel values, inHertz converts them through two curve frames, flatInHertz sends
 * zero gains, and entries past the used ones stay zero.
 */
#include "model/CurvePointBlock.h"

#include <gtest/gtest.h>

namespace
{
const CurveFrame frame (698, 297);
const juce::Array<juce::Point<int>> startLayout{juce::Point<int> (300, 112), juce::Point<int> (500, 112)};

// Points step 10 px right and 1 px down from (20, 10), so the 62nd is (630, 71) and the leftmost
// come first.
juce::Array<juce::Point<int>> manyPoints (int count)
{
    juce::Array<juce::Point<int>> centres;

    for (int i = 0; i < count; ++i)
        centres.add ({20 + 10 * i, 10 + i});

    return centres;
}

// Compares the leading entries with data and requires every entry after them to be zero.
void expectBlock (const CurvePointBlock& b, std::initializer_list<float> data)
{
    size_t i = 0;

    for (auto v : data)
    {
        EXPECT_EQ (b.block[i], v) << "entry " << i;
        ++i;
    }

    for (; i < b.block.size(); ++i)
        EXPECT_EQ (b.block[i], 0.0f) << "entry " << i;
}
} // namespace

TEST (CurvePointBlock, StartLayoutInPixels)
{
    const auto b = CurvePointBlock::inPixels (startLayout, 112, 112, 13.0f, 688.0f, 1);

    EXPECT_EQ (b.n, 4);
    EXPECT_EQ (b.from, 13.0f);
    EXPECT_EQ (b.to, 688.0f);
    EXPECT_EQ (b.flag, 1);
    // With n 4 the x section holds 1, the two point x values and 24000; the gain section starts at
    // index n with the left end's 112, the two point ys and the right end's 112.
    expectBlock (b, {1.0f, 300.0f, 500.0f, 24000.0f, 112.0f, 112.0f, 112.0f, 112.0f});
}

TEST (CurvePointBlock, StartLayoutInHertz)
{
    // x values go through pointFrequency, gains through gain, and from and to through
    // markerFrequency, while the ends' 1 and 24000 stay as they are.
    const auto b = CurvePointBlock::inHertz (startLayout, 112, 112, 13.0f, 688.0f, 1, frame, frame);

    EXPECT_EQ (b.n, 4);
    EXPECT_EQ (b.from, 19.583008f);
    EXPECT_EQ (b.to, 24000.0f);
    EXPECT_EQ (b.flag, 1);
    expectBlock (b, {1.0f, 419.97021f, 3428.2512f, 24000.0f, -0.7421875f, -0.7421875f, -0.7421875f, -0.7421875f});
}

TEST (CurvePointBlock, FlatHasGainsOfExactlyZero)
{
    const auto b = CurvePointBlock::flatInHertz (startLayout, 112, 112, 13.0f, 688.0f, frame, frame);

    EXPECT_EQ (b.n, 4);
    EXPECT_EQ (b.from, 19.583008f);
    EXPECT_EQ (b.flag, 1);
    expectBlock (b, {1.0f, 419.97021f, 3428.2512f, 24000.0f, 0.0f, 0.0f, 0.0f, 0.0f});
}

TEST (CurvePointBlock, PointValuesFollowTheirOwnFrame)
{
    // The flat send takes the points from the last painted size, the
    // markers from the live one.
    const CurveFrame unpainted (0, 0);
    // The first frame gives from and to and the second gives the point frequencies, so an
    // unpainted second frame changes only the points.
    const auto b = CurvePointBlock::flatInHertz (startLayout, 112, 112, 13.0f, 688.0f, frame, unpainted);

    EXPECT_EQ (b.from, 19.583008f);
    EXPECT_EQ (b.block[1], (float)unpainted.pointFrequency (300));
}

TEST (CurvePointBlock, NoControlPoints)
{
    const auto dp = CurvePointBlock::inPixels ({}, 50, 200, 13.0f, 688.0f, 1);
    EXPECT_EQ (dp.n, 2);
    expectBlock (dp, {1.0f, 24000.0f, 50.0f, 200.0f});

    const auto at = CurvePointBlock::inHertz ({}, 50, 200, 13.0f, 688.0f, 1, frame, frame);
    EXPECT_EQ (at.n, 2);
    expectBlock (at, {1.0f, 24000.0f, frame.gain (50), frame.gain (200)});
}

TEST (CurvePointBlock, SixtyTwoPointsFillTheBlock)
{
    // 62 points plus the two ends fill 64 x entries at indexes 0 to 63 and 64 gains at indexes 64
    // to 127.
    const auto b = CurvePointBlock::inPixels (manyPoints (62), 100, 120, 13.0f, 688.0f, 1);

    EXPECT_EQ (b.n, 64);
    EXPECT_EQ (b.block[0], 1.0f);
    EXPECT_EQ (b.block[1], 20.0f);
    EXPECT_EQ (b.block[62], 20.0f + 610.0f);
    EXPECT_EQ (b.block[63], 24000.0f);
    EXPECT_EQ (b.block[64], 100.0f);
    EXPECT_EQ (b.block[65], 10.0f);
    EXPECT_EQ (b.block[126], 71.0f);
    EXPECT_EQ (b.block[127], 120.0f);
}

TEST (CurvePointBlock, SixtyThreeAndSixtyFourAreCutToTheSixtyTwoLeftmost)
{
    const auto reference = CurvePointBlock::inPixels (manyPoints (62), 100, 120, 13.0f, 688.0f, 1);
    const auto referenceHz = CurvePointBlock::inHertz (manyPoints (62), 100, 120, 13.0f, 688.0f, 1, frame, frame);

    for (auto count : {63, 64})
    {
        const auto b = CurvePointBlock::inPixels (manyPoints (count), 100, 120, 13.0f, 688.0f, 1);
        EXPECT_EQ (b.n, 64) << count;
        EXPECT_EQ (b.block, reference.block) << count;

        const auto hz = CurvePointBlock::inHertz (manyPoints (count), 100, 120, 13.0f, 688.0f, 1, frame, frame);
        EXPECT_EQ (hz.block, referenceHz.block) << count;
    }

    EXPECT_EQ (CurvePointBlock::sentCount (64), 62);
    EXPECT_EQ (CurvePointBlock::sentCount (2), 2);
}
