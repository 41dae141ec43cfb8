#include "files/ParameterFileReader.h"

#include "files/GuardedXml.h"
#include "files/XmlNumbers.h"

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

        if (s.setting == Setting::red || s.setting == Setting::green || s.setting == Setting::blue)
            value.number = juce::jlimit (-ParameterFileReader::markerLimit, ParameterFileReader::markerLimit,
                                         value.number);

        break;
    case Kind::flag:
        value.number = e.getBoolAttribute (s.attribute) ? 1 : 0;
        break;
    case Kind::real:
        value.real = XmlNumbers::real (e, s.attribute);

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

// Reads as ParameterFileReader::intValue does, from a character pointer.
int intFrom (juce::String::CharPointerType s)
{
    s = s.findEndOfWhitespace();
    const bool negative = *s == '-';

    if (negative)
        ++s;

    juce::uint32 v = 0;

    for (auto c = *s; c >= '0' && c <= '9'; c = *++s)
        v = v * 10u + (juce::uint32) (c - '0');

    return (int)(negative ? 0u - v : v);
}

// The number in `tag` from character `from` on; tens of thousands of tags
// are read, so no substring is made.
int indexIn (const juce::String& tag, int from)
{
    auto s = tag.getCharPointer();

    for (int i = 0; i < from; ++i, ++s)
        if (s.isEmpty())
            return 0;

    return intFrom (s);
}

// Reads the curve's elements into `curve`; a point is any tag that holds
// "circle" (letter case counts), the ends and markers are matched whatever
// their case.
void readCurve (const juce::XmlElement& e, CurveFile::Stored& curve)
{
    using Stored = CurveFile::Stored;

    if (e.hasTagName ("p1"))
        Stored::keep (curve.startY, XmlNumbers::real (e, "p1y"));
    else if (e.hasTagName ("p2"))
        Stored::keep (curve.endY, XmlNumbers::real (e, "p2y"));
    else if (e.hasTagName ("currentPos"))
        Stored::keep (curve.currentPos, XmlNumbers::real (e, "currentPos"));
    else if (e.hasTagName ("currentPosH"))
        Stored::keep (curve.currentPosH, XmlNumbers::real (e, "currentPosH"));
    else if (e.getTagName().contains ("circle"))
        curve.corners.emplace_back (intAttribute (e, "x"), intAttribute (e, "y"));
}

// The results 1 .. maxNum, then 11 and 12. The words of result n are the
// elements whose tag begins with "fft" + n (index from character 4), or for
// 11 and 12 holds "lrfft" + n (index from character 7), in document order.
// Elements whose index lies outside the result buffer are left out. One walk
// serves every result: a full file has some 85,000 elements.
std::vector<ParameterFileReader::Result> readResults (const juce::XmlElement& root, int maxNum)
{
    struct Wanted
    {
        juce::String name;
        bool leftRight;
        int indexFrom;
    };

    std::vector<Wanted> wanted;
    std::vector<ParameterFileReader::Result> results;

    const auto want = [&] (int n, bool leftRight)
    {
        wanted.push_back ({(leftRight ? "lrfft" : "fft") + juce::String (n), leftRight, leftRight ? 7 : 4});
        results.push_back ({n, {}});
    };

    for (int n = 1; n <= maxNum; ++n)
        want (n, false);

    want (ParameterFileReader::leftResult, true);
    want (ParameterFileReader::rightResult, true);

    for (const auto* e : root.getChildIterator())
    {
        const auto& tag = e->getTagName();

        // Every name sought holds "fft".
        if (! tag.contains ("fft"))
            continue;

        for (size_t i = 0; i < wanted.size(); ++i)
        {
            const auto& w = wanted[i];

            if (w.leftRight ? ! tag.contains (w.name) : ! tag.startsWith (w.name))
                continue;

            const auto index = indexIn (tag, w.indexFrom);

            if (index >= 0 && index < ParameterFileReader::resultWords)
                results[i].words.emplace_back (index, intAttribute (*e, "fftValue"));
        }
    }

    return results;
}
} // namespace

int ParameterFileReader::intValue (const juce::String& text)
{
    return intFrom (text.getCharPointer());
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
        // (Every setting's tag begins with a small letter: comparing that
        // first spares most of the whole-tag comparisons.)
        const auto first = juce::CharacterFunctions::toLowerCase (tag[0]);
        const auto setting = std::find_if (settingElements.begin(), settingElements.end(),
                                           [e, first] (const SettingElement& s)
                                           { return first == (juce::juce_wchar)s.tag[0] && e->hasTagName (s.tag); });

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

    contents.results = readResults (root, contents.maxNum);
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
