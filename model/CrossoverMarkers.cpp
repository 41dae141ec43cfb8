/*
 * Pure static rules for crossover markers. frequencyAt and xOf map page pixels to hertz and back
 * over three decades. textFor and publishedText build the box text and the panel's text. The limit
 * functions clamp drags in 64-bit arithmetic, then narrow the result back to int.
 */
#include "model/CrossoverMarkers.h"

#include <cmath>
#include <limits>

namespace
{
int clampToInt (juce::int64 v)
{
    // Saturates a 64-bit value to the int range instead of wrapping it.
    return (int)juce::jlimit ((juce::int64)std::numeric_limits<int>::min(),
                              (juce::int64)std::numeric_limits<int>::max(), v);
}
// 20 Hz to 20 kHz need some pixels between them.
bool hasAxis (int width)
{
    // At width 40 or less, frequencyAt would divide by zero or run backwards.
    return width > 40;
}
} // namespace

bool CrossoverMarkers::isDrawn (int x, int width)
{
    if (! hasAxis (width))
        return false;

    const auto hz = frequencyAt (x, width);
    // A NaN frequency fails both comparisons, so it is not drawn.
    return hz >= lowestHz && hz <= highestHz;
}

std::optional<juce::String> CrossoverMarkers::textAt (int x, int width)
{
    if (! hasAxis (width))
        return std::nullopt;

    // Clamping gives an off-page x its nearer border's text.
    return textFor (juce::jlimit (lowestHz, highestHz, frequencyAt (x, width)));
}

double CrossoverMarkers::frequencyAt (int x, int width)
{
    // For W 340 and x 130, this gives 20 * 10^(3 * 100 / 300) = 200 Hz.
    return 20.0 * std::pow (10.0, 3.0 * ((double)x - leftBorder) / (double)(width - 40));
}

double CrossoverMarkers::xOf (double hz, int width)
{
    return leftBorder + (width - 40) * std::log10 (hz / 20.0) / 3.0;
}

juce::String CrossoverMarkers::textFor (double hz)
{
    const auto k = hz / 1000.0;

    // For example, 10600 Hz gives "10.6k" and 1400 Hz gives "1.40k".
    if (k > 10.0)
        return juce::String (k, 1) + "k";

    if (k >= 1.0)
        return juce::String (k, 2) + "k";

    const auto rounded = juce::roundToInt (hz);

    // The half-step offset pushes values up to the next step: 112 Hz gives 22.9, which rounds to
    // 23, giving "115".
    if (rounded >= 100 && rounded <= 500)
        return juce::String (5 * juce::roundToInt ((hz + 2.5) / 5.0));

    if (rounded > 500 && rounded <= 1000)
        return juce::String (10 * juce::roundToInt ((hz + 5.0) / 10.0));

    // 0.5 Hz gives roundToInt(1.0), that is "1", the lowest text.
    return juce::String (juce::roundToInt (hz + 0.5));
}

juce::String CrossoverMarkers::publishedText (const juce::String& markerText)
{
    if (markerText.endsWithChar ('k'))
        return juce::String (markerText.dropLastCharacters (1).getFloatValue() * 1000);

    return markerText;
}

bool CrossoverMarkers::isWithinReach (int mouseX, int position)
{
    // The subtraction is done in 64 bits, so positions far apart cannot overflow.
    return std::abs ((juce::int64)mouseX - position) <= grabDistance;
}

int CrossoverMarkers::limitBlue (int x, int green)
{
    // Blue is first held at 30 or more, then at green - 40 or less. With green at 50 the second
    // rule wins and blue becomes 10.
    juce::int64 limited = juce::jmax (x, leftBorder);
    return clampToInt (juce::jmin (limited, (juce::int64)green - minimumGap));
}

int CrossoverMarkers::limitGreen (int x, int blue)
{
    // Green has only a lower limit, so it may pass the page's right border.
    return clampToInt (juce::jmax ((juce::int64)x, (juce::int64)blue + minimumGap));
}

int CrossoverMarkers::limitRed (int x, int width)
{
    // For W 340, red stops at 330.
    return juce::jmin (x, width - 10);
}
