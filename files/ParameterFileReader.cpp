#include "files/ParameterFileReader.h"

#include "files/GuardedXml.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using Setting = ParameterFileReader::Setting;

// How an attribute is read: as a whole number (a fraction is cut off), as a
// switch (true when its text starts with 1, t, T, y or Y), as a real number
// or as text.
enum class Kind
{
    whole,
    flag,
    real,
    text
};

struct SettingElement
{
    Setting setting;
    const char* tag;
    const char* attribute;
    Kind kind;
};

// The settings' elements and how each is read; a tag is matched whatever its case.
const std::array<SettingElement, 27> settingElements{{
    {Setting::red, "red", "red", Kind::whole},
    {Setting::green, "green", "green", Kind::whole},
    {Setting::blue, "blue", "blue", Kind::whole},
    {Setting::micGain, "micGain", "ml", Kind::whole},
    {Setting::signal, "signal", "nl", Kind::whole},
    {Setting::m48v, "m48v", "m48vValue", Kind::flag},
    {Setting::muteStatus, "muteStatus", "mute", Kind::flag},
    {Setting::bypassStatus, "bypassStatus", "bypass", Kind::flag},
    {Setting::masterValue, "masterValue", "masterValue", Kind::whole},
    {Setting::anaAes, "anaAes", "anaAes", Kind::whole},
    {Setting::clockSource, "clockSource", "clockSource", Kind::whole},
    {Setting::sampleClock, "sampleClock", "sampleClock", Kind::text},
    {Setting::stereoFormat, "stereoFormat", "stereoFormat", Kind::whole},
    {Setting::with, "with", "with", Kind::whole},
    {Setting::amptitude, "amptitude", "amptitude", Kind::whole},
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
    {Setting::textNote, "textNote", "textNote", Kind::text},
}};

int intAttribute (const juce::XmlElement& e, const char* name)
{
    return ParameterFileReader::intValue (e.getStringAttribute (name));
}

// A setting as read; a level that is not a finite number is left out.
std::optional<ParameterFileReader::Value> readSetting (const juce::XmlElement& e, const SettingElement& s)
{
    ParameterFileReader::Value value;
    value.setting = s.setting;

    switch (s.kind)
    {
    case Kind::whole:
        value.number = intAttribute (e, s.attribute);
        break;
    case Kind::flag:
        value.number = e.getBoolAttribute (s.attribute) ? 1 : 0;
        break;
    case Kind::real:
        value.real = e.getDoubleAttribute (s.attribute);

        if (! std::isfinite (value.real))
            return std::nullopt;

        break;
    case Kind::text:
        value.text = e.getStringAttribute (s.attribute);
        break;
    }

    return value;
}

// A table element: the tag holds `name`, the word's index follows from
// character `indexFrom` on.
struct TableElement
{
    const char* name;
    const char* attribute;
    int indexFrom;
    std::vector<juce::int32> ParameterFileReader::Contents::*table;
};

// Tried in this order; the first name the tag contains wins (letter case counts).
const std::array<TableElement, 5> tableElements{{
    {"reg", "regValue", 3, &ParameterFileReader::Contents::reg},
    {"cross", "crossValue", 5, &ParameterFileReader::Contents::cross},
    {"amp", "ampValue", 3, &ParameterFileReader::Contents::amp},
    {"psdl", "psdlValue", 4, &ParameterFileReader::Contents::psdl},
    {"psdr", "psdrValue", 4, &ParameterFileReader::Contents::psdr},
}};

int indexIn (const juce::String& tag, int from)
{
    return ParameterFileReader::intValue (tag.substring (from));
}

// Reads the curve's elements into `curve`; a point is any tag that holds
// "circle" (letter case counts), the ends and markers are matched whatever
// their case.
void readCurve (const juce::XmlElement& e, CurveFile::Stored& curve)
{
    using Stored = CurveFile::Stored;

    if (e.hasTagName ("p1"))
        Stored::keep (curve.startY, e.getDoubleAttribute ("p1y"));
    else if (e.hasTagName ("p2"))
        Stored::keep (curve.endY, e.getDoubleAttribute ("p2y"));
    else if (e.hasTagName ("currentPos"))
        Stored::keep (curve.currentPos, e.getDoubleAttribute ("currentPos"));
    else if (e.hasTagName ("currentPosH"))
        Stored::keep (curve.currentPosH, e.getDoubleAttribute ("currentPosH"));
    else if (e.getTagName().contains ("circle"))
        curve.corners.emplace_back (intAttribute (e, "x"), intAttribute (e, "y"));
}

// The words of result n: the elements whose tag begins with "fft" + n
// (index from character 4), or for 11 and 12 holds "lrfft" + n (index from
// character 7), in document order. Elements whose index lies outside the
// result buffer are left out.
ParameterFileReader::Result readResult (const juce::XmlElement& root, int n)
{
    const bool leftRight = n == ParameterFileReader::leftResult || n == ParameterFileReader::rightResult;
    const auto name = (leftRight ? "lrfft" : "fft") + juce::String (n);
    const auto indexFrom = leftRight ? 7 : 4;
    ParameterFileReader::Result result{n, {}};

    for (const auto* e : root.getChildIterator())
    {
        const auto& tag = e->getTagName();

        if (leftRight ? ! tag.contains (name) : ! tag.startsWith (name))
            continue;

        const auto index = indexIn (tag, indexFrom);

        if (index >= 0 && index < ParameterFileReader::resultWords)
            result.words.emplace_back (index, intAttribute (*e, "fftValue"));
    }

    return result;
}
} // namespace

int ParameterFileReader::intValue (const juce::String& text)
{
    auto s = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';

    if (negative)
        ++s;

    juce::uint32 v = 0;

    for (auto c = *s; c >= '0' && c <= '9'; c = *++s)
        v = v * 10u + (juce::uint32) (c - '0');

    return (int)(negative ? 0u - v : v);
}

ParameterFileReader::Contents ParameterFileReader::fromElement (const juce::XmlElement& root)
{
    Contents contents;

    for (const auto* e : root.getChildIterator())
    {
        const auto& tag = e->getTagName();

        if (e->hasTagName ("maxNum"))
        {
            contents.maxNum = juce::jlimit (0, maxResults, intAttribute (*e, "maxNum"));
            continue;
        }

        // A setting's element is nothing else; any other may be a curve
        // point and a table word at once, as its tag says.
        const auto setting = std::find_if (settingElements.begin(), settingElements.end(),
                                           [e] (const SettingElement& s) { return e->hasTagName (s.tag); });

        if (setting != settingElements.end())
        {
            if (const auto value = readSetting (*e, *setting))
                contents.settings.push_back (*value);

            continue;
        }

        readCurve (*e, contents.curve);

        for (const auto& t : tableElements)
        {
            if (! tag.contains (t.name))
                continue;

            auto& table = contents.*(t.table);
            const auto index = indexIn (tag, t.indexFrom);

            if (index >= 0 && index < (int)table.size())
            {
                table[(std::size_t)index] = intAttribute (*e, t.attribute);
                contents.tablesSeen = true;
            }

            break;
        }
    }

    for (int n = 1; n <= contents.maxNum; ++n)
        contents.results.push_back (readResult (root, n));

    contents.results.push_back (readResult (root, leftResult));
    contents.results.push_back (readResult (root, rightResult));
    return contents;
}

std::optional<ParameterFileReader::Contents> ParameterFileReader::readText (const juce::String& text,
                                                                            juce::String& error)
{
    const auto root = GuardedXml::parseText (text, error);

    if (root == nullptr)
        return std::nullopt;

    if (! root->hasTagName ("allValue"))
    {
        error = "it is not a parameter file";
        return std::nullopt;
    }

    return fromElement (*root);
}

std::optional<ParameterFileReader::Contents> ParameterFileReader::read (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "The file doesn't exist";
        return std::nullopt;
    }

    return readText (file.loadFileAsString(), error);
}
