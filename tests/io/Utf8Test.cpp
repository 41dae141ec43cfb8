/*
 * Walks UTF-8 decoding across the boundaries where a sequence is first or last allowed, pairing
 * each accepted case with its code point and each refused one with 0.
 */
#include <gtest/gtest.h>

#include "io/Utf8.h"

#include <string>

namespace
{
// The edges of each sequence length, of the surrogates and of the last code
// point: one step either side of each.
TEST (Utf8, TakesOnlyTheShortestFormOfACodePoint)
{
    using namespace std::string_literals;

    const struct
    {
        const char* name;
        std::string text;
        juce::uint32 codePoint; // of the first sequence; 0 when refused
    } cases[] = {
        {"U+007F", "\x7F"s, 0x7f},
        {"U+0080", "\xC2\x80"s, 0x80},
        {"U+0080 overlong in two bytes", "\xC1\xBF"s, 0},
        {"U+07FF", "\xDF\xBF"s, 0x7ff},
        {"U+0800", "\xE0\xA0\x80"s, 0x800},
        {"U+07FF overlong in three bytes", "\xE0\x9F\xBF"s, 0},
        {"U+D7FF", "\xED\x9F\xBF"s, 0xd7ff},
        {"U+D800, the first surrogate", "\xED\xA0\x80"s, 0},
        {"U+DFFF, the last surrogate", "\xED\xBF\xBF"s, 0},
        {"U+E000", "\xEE\x80\x80"s, 0xe000},
        {"U+FFFF", "\xEF\xBF\xBF"s, 0xffff},
        {"U+10000", "\xF0\x90\x80\x80"s, 0x10000},
        {"U+FFFF overlong in four bytes", "\xF0\x8F\xBF\xBF"s, 0},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF"s, 0x10ffff},
        {"U+110000", "\xF4\x90\x80\x80"s, 0},
        {"a lead byte above F7", "\xF9\x80\x80\x80"s, 0},
        {"a continuation byte alone", "\x80"s, 0},
        {"cut short", "\xE2\x82"s, 0},
        {"a lead byte where a continuation belongs", "\xE2\xC2\x80"s, 0},
    };

    for (const auto& c : cases)
    {
        const auto [codePoint, length] = Utf8::decode (c.text, 0);
        EXPECT_EQ (length == 0 ? 0u : codePoint, c.codePoint) << c.name;
        // An accepted sequence must take exactly the case's bytes; a refused one reports length 0.
        EXPECT_EQ (length, c.codePoint != 0 ? c.text.size() : 0u) << c.name;
        // Framing between ASCII makes isValid judge the sequence mid-string: the cut-short E2 82
        // followed by 'c' must still fail, since 'c' is no continuation byte.
        EXPECT_EQ (Utf8::isValid ("ab"s + c.text + "c"s), c.codePoint != 0) << c.name;
    }

    // An empty string holds no bad sequence, so it counts as valid.
    EXPECT_TRUE (Utf8::isValid (""));
}
} // namespace
