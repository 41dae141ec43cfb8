#include "link/CrossoverFrequency.h"

#include <limits>

int crossoverFrequencyFromText (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    // Saturate rather than wrap: a long row of digits must not turn into some
    // unrelated frequency.
    juce::int64 value = 0;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = juce::jmin (value * 10 + (c - '0'), (juce::int64)std::numeric_limits<int>::max() + 1);

    if (negative)
        return (int)-value;

    return (int)juce::jmin (value, (juce::int64)std::numeric_limits<int>::max());
}
