#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The settings of a parameter file ("*.parameter"): which elements follow
// the curve's, in the order a save writes them, and how each value is
// written and read. The writer and the reader both walk this table.
namespace ParameterFormat
{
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

// The attribute's text of a value of this kind: an int for whole, a bool for
// flag, a double for the real kinds, a string for text.
juce::String textOf (Kind kind, const juce::var& value);
} // namespace ParameterFormat
