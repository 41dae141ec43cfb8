/*
 * Converts between pixels and audio values for a curve editor of a given size. The grid's axis
 * places frequency f at 15 + (width - 25) * log10 (f / 20) / log10 1200. The x100, x10k and x20k
 * anchors reuse that axis through precomputed fractions, and markerFrequency inverts it between
 * the 100 Hz and 10 kHz anchors. Control points use a separate axis in pointFrequency, and gains
 * count 16 pixels per dB upward from zeroY.
 */
#include "model/CurveFrame.h"

#include <cmath>

namespace
{
constexpr double log10Of1200 = 3.0791812460476247;
constexpr double log10Of5Share = 0.22699865596843405; // log10 5 / log10 1200
constexpr double twoDecadesShare = 0.649523311616411; // 2 / log10 1200
constexpr double octaveShare = 0.09776299983977145;   // log10 2 / log10 1200
} // namespace

CurveFrame::CurveFrame (int w, int h) : width (w), height (h) {}

double CurveFrame::gridX (double frequency) const
{
    // With width 1225 the axis is 1200 pixels long, so 200 Hz lands at 15 + 1200 * 1 / 3.079,
    // about 404.7.
    return 15.0 + (width - 25) * std::log10 (frequency / 20.0) / log10Of1200;
}

double CurveFrame::x100() const
{
    return 15.0 + (width - 25) * log10Of5Share;
}

double CurveFrame::x10k() const
{
    return x100() + (width - 25) * twoDecadesShare;
}

double CurveFrame::x20k() const
{
    return x10k() + (width - 25) * octaveShare;
}

double CurveFrame::markerFrequency (double x) const
{
    // Two decades span x100 to x10k, so x at x100 gives 10^2 = 100 Hz and the point midway gives 1
    // kHz.
    return std::pow (10.0, 2.0 + 2.0 * (x - x100()) / (x10k() - x100()));
}

int CurveFrame::markerLimit() const
{
    // The factor is log10 240 in single precision; the limit must stay the
    // same pixel for the saved curves that hold it.
    return (int)(float)(x100() + (x10k() - x100()) * 2.380211353302002 * 0.5);
}

double CurveFrame::pointFrequency (int cx) const
{
    // cx 10 gives exponent 0, which is 20 Hz, and cx width - 30 gives exponent 3, which is 20 kHz.
    // The exponent is rounded to float before pow.
    const auto exponent = (float)((cx - 10) * 3) / (float)(width - 40);
    return 20.0 * std::pow (10.0, (double)exponent);
}

int CurveFrame::gridLineY (int i) const
{
    // i 0 gives y 5 and i 16 gives height - 5.
    return (int)(5.0f + (float)i * (float)(height - 10) / 16.0f);
}

int CurveFrame::restY() const
{
    return (int)((height - 10) * 6 * 0.0625 + 5);
}

int CurveFrame::restHandleTop() const
{
    return (int)((height - 10) * 6 * 0.0625 + 5 - 6);
}

float CurveFrame::zeroY() const
{
    return (float)((height - 30) * 6 * 0.0625);
}

float CurveFrame::gain (int y) const
{
    return (zeroY() - (float)y) * 0.0625f;
}

int CurveFrame::labelGain (int cy) const
{
    // Adds 6 pixels, then rounds by adding 0.5 and truncating. With height 330, zeroY is 112.5, so
    // cy 118 gives (112.5 - 118 + 6) / 16 + 0.5, which truncates to 0 dB.
    return (int)((zeroY() - (float)cy + 6.0f) * 0.0625f + 0.5f);
}

juce::String CurveFrame::pointLabel (int cx, int cy) const
{
    return juce::String ((int)pointFrequency (cx)) + "Hz" + "  " + juce::String (labelGain (cy)) + "dB";
}

juce::String CurveFrame::markerText (double f)
{
    const auto k = f / 1000.0;

    if (k > 10.0)
        return juce::String (juce::roundToInt (k * 100.0) / 100.0, 2) + "k";

    if (k >= 1.0)
        return juce::String (juce::roundToInt (k * 10.0) / 10.0, 1) + "k";

    const auto rounded = juce::roundToInt (f);

    // Between 100 and 500 Hz the text snaps to a multiple of 5: 103 gives 105.5 / 5 rounded to 21,
    // shown as 105. Above 1 kHz, 1530 shows as 1.5k.
    if (rounded >= 100 && rounded <= 500)
        return juce::String (5 * juce::roundToInt ((f + 2.5) / 5.0));

    return juce::String (juce::roundToInt (f + 0.5));
}
