/*
 * Holds the single settings table that saving and loading both walk, and turns a setting's value
 * into its attribute text. A save writes each entry's attribute with textOf in table order. The
 * reader looks a child's tag up in the same table and reads that attribute by the entry's kind, so
 * an entry's tag, attribute and kind must agree for both.
 */
#include "files/ParameterFormat.h"

#include "files/XmlChildList.h"

namespace ParameterFormat
{
// The entries follow save order, not enum order. The reader compares each tag's first character
// unchanged with the child's lowered first character, so every tag must begin with a small letter,
// and it takes the first match that ignores case.
const std::array<Element, 28> settings{{
    {Setting::micGain, "micGain", "ml", Kind::realReadWhole},
    {Setting::signal, "signal", "nl", Kind::realReadWhole},
    {Setting::m48v, "m48v", "m48vValue", Kind::flag},
    {Setting::muteStatus, "muteStatus", "mute", Kind::flag},
    {Setting::bypassStatus, "bypassStatus", "bypass", Kind::flag},
    {Setting::masterValue, "masterValue", "masterValue", Kind::realReadWhole},
    {Setting::anaAes, "anaAes", "anaAes", Kind::whole},
    {Setting::clockSource, "clockSource", "clockSource", Kind::whole},
    {Setting::sampleClock, "sampleClock", "sampleClock", Kind::text},
    {Setting::stereoFormat, "stereoFormat", "stereoFormat", Kind::whole},
    {Setting::with, "with", "with", Kind::whole},
    {Setting::amptitude, "amptitude", "amptitude", Kind::whole},
    {Setting::red, "red", "red", Kind::whole},
    {Setting::green, "green", "green", Kind::whole},
    {Setting::blue, "blue", "blue", Kind::whole},
    {Setting::m1mute, "m1mute", "m1mute", Kind::flag},
    {Setting::m2mute, "m2mute", "m2mute", Kind::flag},
    {Setting::m3mute, "m3mute", "m3mute", Kind::flag},
    {Setting::m4mute, "m4mute", "m4mute", Kind::flag},
    {Setting::freq1, "freq1", "freq1", Kind::whole},
    {Setting::freq2, "freq2", "freq2", Kind::whole},
    {Setting::freq3, "freq3", "freq3", Kind::whole},
    {Setting::level1, "level1", "level1", Kind::real},
    {Setting::level3, "level3", "level3", Kind::real},
    {Setting::level5, "level5", "level5", Kind::real},
    {Setting::level7, "level7", "level7", Kind::real},
    {Setting::maxNum, "maxNum", "maxNum", Kind::whole},
    {Setting::textNote, "textNote", "textNote", Kind::text},
}};

juce::String textOf (Kind kind, const juce::var& value)
{
    switch (kind)
    {
    case Kind::whole:
        return juce::String ((int)value);
    case Kind::flag:
        return juce::String ((bool)value ? 1 : 0);
    // A realReadWhole value is read back with intValue, which stops at the point, so written text
    // such as 12.5 loads as 12.
    case Kind::real:
    case Kind::realReadWhole:
        return XmlChildList::doubleText ((double)value);
    case Kind::text:
        break;
    }

    // A longer text (a note from a file of an earlier release) is cut, so
    // that what is saved can be loaded.
    return value.toString().substring (0, maxTextLength);
}
} // namespace ParameterFormat
