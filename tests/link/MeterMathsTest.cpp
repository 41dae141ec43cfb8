#include <gtest/gtest.h>

#include "link/MeterMaths.h"

#include <cmath>
#include <vector>

namespace
{
// The raw V,A value of a level in dB (full scale is 2^24).
float rawForDb (double db)
{
    return (float)(16777216.0 * std::pow (10.0, db / 20.0));
}

TEST (InputMeter, MapsLevelsOnTwoSlopesAndNeverAboveHalfADecibel)
{
    const struct
    {
        float v, meter;
    } cases[] = {
        {-100.0f, -0.5f}, // E = 38, held at the top
        {-30.0f, -32.0f}, // E = -32, 1 dB per dB
        {0.0f, -84.0f},   // E = -62, twice as steep below -40 (the meter's range then clamps it to -80)
        {-22.0f, -40.0f}, // the knee
        {-61.5f, -0.5f},
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (MeterMaths::inputMeterValue (c.v), c.meter) << "v = " << c.v;
}

TEST (InputMeter, LevelTextIsLevelLessHalfTheMicGainPlus192WithOneDecimal)
{
    EXPECT_EQ (MeterMaths::inputLevelText (-30.0f, 190.0f), "67.0dB");
    EXPECT_EQ (MeterMaths::inputLevelText (-200.25f, 80.0f), "-48.2dB");
}

TEST (OutputMeter, ScaleHasThreeBranchesWorkedInDoublePrecision)
{
    const struct
    {
        float shown;
        double expected;
    } cases[] = {
        {-40.0f, -30.0 * 0.7547}, // -22.641
        {-69.0f, -1.0 * 0.7547},  // x = -1: just below the top
        {-69.6f, -0.5},           // x = -0.4: the top
        {-100.0f, -0.5},
        {-30.0f, -40.0 * 0.7547}, // x = -40, still the middle branch
        {0.0f, (-70.0 + 40.0) * 1.5094 - 30.12},
        {12.5f, (-82.5 + 40.0) * 1.5094 - 30.12},
    };

    for (const auto& c : cases)
        EXPECT_EQ (MeterMaths::outputMeterValue (c.shown), (float)c.expected) << "shown " << c.shown;

    EXPECT_FLOAT_EQ (MeterMaths::outputMeterValue (-40.0f), -22.641f);
}

TEST (OutputMeter, RawValuesAreDecibelsOfFullScaleAndNothingBelowZero)
{
    EXPECT_NEAR (MeterMaths::rawToDb (16777216.0f), 0.0, 1e-6);
    EXPECT_NEAR (MeterMaths::rawToDb (167772.16f), -40.0, 1e-5);

    for (auto noReading : {0.0f, -1.0f, std::nanf (""), INFINITY, -INFINITY})
        EXPECT_TRUE (std::isinf (MeterMaths::rawToDb (noReading)) && MeterMaths::rawToDb (noReading) < 0) << noReading;
}

TEST (OutputMeter, ShownLevelRisesAtOnceAndFallsAtMost1Point7PerReply)
{
    float held = -100.0f; // as the receiver starts

    const struct
    {
        double level;
        float shown;
    } replies[] = {
        {-80.0, -80.0f},                // the first reply shows its level
        {-120.0, (float)(-80.0 - 1.7)}, // a drop falls 1.7 dB
        {-120.0, (float)((double)(float)(-80.0 - 1.7) - 1.7)},
        {-10.0, -10.0f},                   // a rise shows at once
        {-11.0, -11.0f},                   // a drop of less than 1.7 shows at once
        {-INFINITY, (float)(-11.0 - 1.7)}, // no reading falls too
    };

    for (const auto& r : replies)
        EXPECT_EQ (MeterMaths::fallLevel (r.level, held), r.shown) << "level " << r.level;
}

TEST (OutputMeter, PeakIsHeld32RepliesThenFalls1Point7PerReply)
{
    float held = -100.0f;
    int count = 0;

    EXPECT_EQ (MeterMaths::holdPeak (-10.0, held, count), -10.0f);
    EXPECT_EQ (count, 1);

    for (int reply = 1; reply <= 32; ++reply)
        EXPECT_EQ (MeterMaths::holdPeak (-60.0, held, count), -10.0f) << "reply " << reply;

    auto expected = -10.0f;

    for (int reply = 33; reply <= 40; ++reply)
    {
        expected = (float)((double)expected - 1.7);
        EXPECT_EQ (MeterMaths::holdPeak (-60.0, held, count), expected) << "reply " << reply;
    }

    // A higher peak is taken at once and held again.
    EXPECT_EQ (MeterMaths::holdPeak (-20.0, held, count), -20.0f);
    EXPECT_EQ (count, 1);
}

TEST (OutputMeter, PeakOfNoReadingCountsAsAReplyWithoutANewPeakAndTheCountStopsAt512)
{
    float held = -50.0f;
    int count = 1;

    MeterMaths::holdPeak (-INFINITY, held, count);
    EXPECT_EQ (held, -50.0f);
    EXPECT_EQ (count, 2);

    count = 511;
    MeterMaths::holdPeak (-INFINITY, held, count);
    EXPECT_EQ (count, 512);
    MeterMaths::holdPeak (-INFINITY, held, count);
    EXPECT_EQ (count, 512);
}

TEST (OutputMeter, OneReplyMapsTenLevelsAndTenPeaksWithTheirOwnState)
{
    float held[20];
    int counts[10] = {};
    std::fill (std::begin (held), std::end (held), -100.0f);

    float levels[10], peaks[10];

    for (int i = 0; i < 10; ++i)
    {
        levels[i] = rawForDb (-40.0);
        peaks[i] = i == 3 ? rawForDb (-10.0) : 0.0f;
    }

    const auto out = MeterMaths::outputMeters (levels, peaks, held, counts);

    for (size_t i = 0; i < 10; ++i)
        EXPECT_NEAR (out.levels[i], -22.641f, 1e-4) << i;

    EXPECT_EQ (out.peaks[3], MeterMaths::outputMeterValue (held[13]));
    EXPECT_NEAR (held[13], -10.0f, 1e-4);
    EXPECT_EQ (counts[3], 1);
    EXPECT_EQ (held[10], -100.0f); // no reading: not raised, not yet falling
    EXPECT_EQ (counts[0], 1);
}
} // namespace
