#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The fixed tables by which device replies become panel settings, and the
// safe conversions of the numbers they carry.
namespace ReplyTables
{
// S,C: the sample-clock text for a clock source (1 internal, 2 AES, 3 word
// clock) and its code; "Not Support" for a code the source does not have,
// nothing for any other source.
std::optional<juce::String> sampleClockText (int source, int code);

// O,T: the short sample-clock text of a rate code (1 "48k" ... 4 "44.1k");
// nothing for other codes, which leave the label as it is.
std::optional<juce::String> rateText (int rateCode);

// O,T: the clock-source combo id for a clock source and rate code;
// nothing for sources other than 1 to 3.
std::optional<int> clockSourceComboId (int source, int rateCode);

// A float truncated toward zero to int, as a C cast would, but defined for
// every value: beyond the int range it saturates, and NaN gives 0.
int truncateToInt (float value);
} // namespace ReplyTables
