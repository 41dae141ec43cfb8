#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string_view>
#include <utility>

// Strict UTF-8, for the texts that come from outside (the device's replies,
// curve and parameter files). The framework's own check lets overlong forms
// and encoded surrogates through.
namespace Utf8
{
// The code point of the UTF-8 sequence at `at` and its length in bytes; a
// length of 0 for bytes that are not the shortest UTF-8 form of a code point
// (an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::pair<juce::uint32, std::size_t> decode (std::string_view text, std::size_t at);

// True when the whole text is such sequences.
bool isValid (std::string_view text);
} // namespace Utf8
