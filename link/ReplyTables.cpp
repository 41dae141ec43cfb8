/*
 * Turns the numeric codes in device replies into display text and combo ids through fixed tables
 * and switches, and clamps floats into int. Each function stands alone and keeps no state.
 */
#include "link/ReplyTables.h"

#include <cmath>
#include <limits>

namespace ReplyTables
{
std::optional<juce::String> sampleClockText (int source, int code)
{
    struct Entry
    {
        int source, code;
        const char* text;
    };

    static constexpr Entry table[] = {
        {1, 1, "48k Hz"},   {1, 2, "96k Hz"}, {1, 3, "192k Hz"}, {1, 4, "44.1k Hz"},
        {2, 1, "44.1k Hz"}, {2, 2, "48k Hz"}, {2, 5, "96k Hz"},  {2, 7, "192k Hz"},
        {3, 0, "44.1k Hz"}, {3, 1, "48k Hz"}, {3, 2, "96k Hz"},  {3, 3, "192k Hz"},
    };

    // A source outside 1 to 3 gives nothing; a known source with an unknown code falls through to
    // "Not Support", as source 2 with code 3 does.
    if (source < 1 || source > 3)
        return std::nullopt;

    for (const auto& e : table)
        if (e.source == source && e.code == code)
            return juce::String (e.text);

    return juce::String ("Not Support");
}

std::optional<juce::String> rateText (int rateCode)
{
    switch (rateCode)
    {
    case 1:
        return juce::String ("48k");
    case 2:
        return juce::String ("96k");
    case 3:
        return juce::String ("192k");
    case 4:
        return juce::String ("44.1k");
    default:
        return std::nullopt;
    }
}

std::optional<int> clockSourceComboId (int source, int rateCode)
{
    switch (source)
    {
    case 1:
        // Source 1 passes its rate code through as the combo id, even a code rateText does not
        // know; sources 2 and 3 always map to 5 and 6.
        return rateCode;
    case 2:
        return 5;
    case 3:
        return 6;
    default:
        return std::nullopt;
    }
}

int truncateToInt (float value)
{
    if (std::isnan (value))
        return 0;

    // Truncated in double toward zero: 2.9f gives 2 and -2.9f gives -2.
    const auto v = std::trunc ((double)value);

    // Compared in double, where both int limits are exact: 3e9f saturates to the maximum and
    // negative infinity to the minimum.
    if (v <= (double)std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    if (v >= (double)std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    return (int)v;
}
} // namespace ReplyTables
