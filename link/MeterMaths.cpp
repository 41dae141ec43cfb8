/*
 * Turns meter reply values into meter positions and level text. For each of the ten meters,
 * outputMeters passes the raw value through rawToDb, then through fallLevel for a level or
 * holdPeak for a peak, both of which update the caller's held state, and finally through
 * outputMeterValue.
 */
#include "link/MeterMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MeterMaths
{
float inputMeterValue (float v)
{
    // Example: v = 0 gives e = -62, which is below -40, so the result is (-22) * 2 - 40 = -84; v =
    // -70 gives 8, which is clamped to -0.5.
    auto e = (-60.0 - (double)v) - 2.0;

    if (e > -0.5)
        e = -0.5;
    else if (e < -40.0)
        e = (e + 40.0) * 2.0 - 40.0;

    return (float)e;
}

juce::String inputLevelText (float v, float ml)
{
    return juce::String (v - 0.5f * ml + 192.0f, 1) + "dB";
}

double rawToDb (float value)
{
    if (! (value > 0.0f) || ! std::isfinite (value))
        return -std::numeric_limits<double>::infinity();

    return 20.0 * std::log10 ((double)value * 5.9604645e-08);
}

float fallLevel (double levelDb, float& held)
{
    held = (float)std::max (levelDb, (double)held - fallPerReply);
    return held;
}

float holdPeak (double peakDb, float& held, int& count)
{
    // Once count reaches 33, the held peak drops before the comparison, so a reply equal to the
    // old peak raises it again and restarts the hold at 1. Otherwise count stops at 512.
    if (count >= peakHoldReplies + 1)
        held = (float)((double)held - fallPerReply);

    if (peakDb > (double)held)
    {
        held = (float)peakDb;
        count = 1;
    }
    else if (count <= 511)
    {
        ++count;
    }

    return held;
}

float outputMeterValue (float shownDb)
{
    const auto x = -70.0 - (double)shownDb;

    if (x > -0.5)
        return -0.5f;

    if (x >= -40.0)
        return (float)(x * 0.7547);

    return (float)((x + 40.0) * 1.5094 - 30.12);
}

OutputMeterValues outputMeters (const float (&rawLevels)[outputMeterCount], const float (&rawPeaks)[outputMeterCount],
                                float (&held)[2 * outputMeterCount], int (&counts)[outputMeterCount])
{
    OutputMeterValues result;

    for (int i = 0; i < outputMeterCount; ++i)
    {
        result.levels[(size_t)i] = outputMeterValue (fallLevel (rawToDb (rawLevels[i]), held[i]));
        result.peaks[(size_t)i] =
            outputMeterValue (holdPeak (rawToDb (rawPeaks[i]), held[outputMeterCount + i], counts[i]));
    }

    return result;
}
} // namespace MeterMaths
