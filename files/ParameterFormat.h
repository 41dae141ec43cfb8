#pragma once

#include "files/XmlChildList.h"
#include "link/CacheFiles.h"
#include "link/TraceNumbers.h"

#include <juce_core/juce_core.h>

#include <array>
#include <string_view>

// The settings of a parameter file ("*.parameter"): which elements follow
// the curve's, in the order a save writes them, and how each value is
// written and read. The writer and the reader both walk this table.
namespace ParameterFormat
{
// The root element; the curve's elements come first among its children.
constexpr const char* root = "allValue";

// The settings, each named after its element.
enum class Setting
{
    red,
    green,
    blue,
    micGain,
    signal,
    m48v,
    muteStatus,
    bypassStatus,
    masterValue,
    anaAes,
    clockSource,
    sampleClock,
    stereoFormat,
    with,
    amptitude,
    m1mute,
    m2mute,
    m3mute,
    m4mute,
    freq1,
    freq2,
    freq3,
    level1,
    level3,
    level5,
    level7,
    maxNum,
    textNote
};

// How a value is written and read: a whole number (read with any fraction
// cut off), a switch written as 1 or 0 (read as on when its text starts with
// 1, t, T, y or Y), a real number, a real number read back as a whole one,
// or text.
enum class Kind
{
    whole,
    flag,
    real,
    realReadWhole,
    text
};

struct Element
{
    Setting setting;
    const char* tag;
    const char* attribute;
    Kind kind;
};

// In the order a save writes them; a reader matches a tag whatever its case.
extern const std::array<Element, 28> settings;

// The most characters a text setting (the measurement note, the sample
// clock's label) keeps in a file: both at their longest, each character
// written at its longest ("&#1114111;"), still make a file the load takes.
constexpr int maxTextLength = 200000;
constexpr std::size_t longestCharacterBytes = 10;

// The attribute's text of a value of this kind: an int for whole, a bool for
// flag, a double for the real kinds, a string for text, cut to maxTextLength.
juce::String textOf (Kind kind, const juce::var& value);

// After the settings, one element per word of the device's cache files: the
// element of word i is named the prefix followed by i, its value in the
// attribute.
struct Table
{
    const char* file;
    const char* prefix;
    const char* attribute;

    // The bytes of `words` such elements at their longest.
    constexpr std::size_t bytes (std::size_t words) const
    {
        return XmlChildList::numberedBytes (words, prefix, attribute);
    }
};

constexpr Table reg{CacheFiles::regName, "reg", "regValue"};
constexpr Table cross{CacheFiles::crossName, "cross", "crossValue"};
constexpr Table amplitude{CacheFiles::amplitudeName, "amp", "ampValue"};
constexpr Table leftSpectrum{CacheFiles::leftSpectrumName, "psdl", "psdlValue"};
constexpr Table rightSpectrum{CacheFiles::rightSpectrumName, "psdr", "psdrValue"};

// The measured results: "fft" + n for n = 1 .. maxNum, "lrfft" + n for the
// left and right results, each followed by the word's index.
constexpr const char* resultPrefix = "fft";
constexpr const char* leftRightPrefix = "lrfft";
constexpr const char* resultAttribute = "fftValue";

// The bytes of `words` elements of result n at their longest: each tag is
// the result's prefix, n and the word's index.
constexpr std::size_t resultBytes (std::size_t words, int n)
{
    const std::string_view prefix = n >= TraceNumbers::left ? leftRightPrefix : resultPrefix;
    const std::size_t digits = n >= 10 ? 2 : 1;
    return XmlChildList::numberedBytes (words, prefix, resultAttribute) + words * digits;
}
} // namespace ParameterFormat
