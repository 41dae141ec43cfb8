#include "files/ParameterFileReader.h"

#include "files/StrictXmlReader.h"
#include "files/XmlNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
using Setting = ParameterFileReader::Setting;

using Kind = ParameterFormat::Kind;
using SettingElement = ParameterFormat::Element;
const auto& settingElements = ParameterFormat::settings;

bool isBlank (char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view withoutLeadingBlanks (std::string_view text)
{
    while (! text.empty() && isBlank (text.front()))
        text.remove_prefix (1);

    return text;
}

// Tags are matched as the framework matched them; ours are plain ASCII.
bool equalsIgnoreCase (std::string_view tag, const char* name)
{
    const auto length = std::strlen (name);

    if (tag.size() != length)
        return false;

    for (std::size_t i = 0; i < length; ++i)
        if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char)tag[i]) !=
            juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char)name[i]))
            return false;

    return true;
}

bool contains (std::string_view tag, std::string_view part)
{
    return tag.find (part) != std::string_view::npos;
}

int intAttribute (const StrictXmlReader::Element& e, const char* name)
{
    return ParameterFileReader::intValue (e.attribute (name));
}

// A switch is on when its text starts with 1, t, T, y or Y.
bool boolAttribute (const StrictXmlReader::Element& e, const char* name)
{
    const auto text = withoutLeadingBlanks (e.attribute (name));
    return ! text.empty() && std::strchr ("1tTyY", text.front()) != nullptr;
}

juce::String textAttribute (const StrictXmlReader::Element& e, const char* name)
{
    const auto text = e.attribute (name);
    return juce::String::fromUTF8 (text.data(), (int)text.size());
}

// A setting as read; a level that is not a finite number is left out.
std::optional<ParameterFileReader::Value> readSetting (const StrictXmlReader::Element& e, const SettingElement& s)
{
    ParameterFileReader::Value value;
    value.setting = s.setting;

    switch (s.kind)
    {
    case Kind::whole:
    case Kind::realReadWhole:
        value.number = intAttribute (e, s.attribute);

        if (s.setting == Setting::red || s.setting == Setting::green || s.setting == Setting::blue)
            value.number =
                juce::jlimit (-ParameterFileReader::markerLimit, ParameterFileReader::markerLimit, value.number);

        break;
    case Kind::flag:
        value.number = boolAttribute (e, s.attribute) ? 1 : 0;
        break;
    case Kind::real:
        value.real = XmlNumbers::real (e.attribute (s.attribute));

        if (! std::isfinite (value.real))
            return std::nullopt;

        break;
    case Kind::text:
        value.text = textAttribute (e, s.attribute);
        break;
    }

    return value;
}

// A table element: the tag holds the table's prefix, the word's index
// follows it. A table grows to take an index up to its cache file's ceiling.
struct TableElement
{
    const ParameterFormat::Table& format;
    std::vector<juce::int32> ParameterFileReader::Contents::*table;

    std::size_t ceiling() const { return CacheFiles::maxBytes (format.file) / 4; }
};

// Tried in this order; the first prefix the tag contains wins (letter case counts).
const std::array<TableElement, 5> tableElements{{
    {ParameterFormat::reg, &ParameterFileReader::Contents::reg},
    {ParameterFormat::cross, &ParameterFileReader::Contents::cross},
    {ParameterFormat::amplitude, &ParameterFileReader::Contents::amp},
    {ParameterFormat::leftSpectrum, &ParameterFileReader::Contents::psdl},
    {ParameterFormat::rightSpectrum, &ParameterFileReader::Contents::psdr},
}};

// The number in `tag` from character `from` on (characters, not bytes, as
// the framework counted them); no substring is made.
int indexIn (std::string_view tag, int from)
{
    std::size_t at = 0;

    for (int i = 0; i < from; ++i)
    {
        if (at >= tag.size())
            return 0;

        // Past one character and its UTF-8 continuation bytes.
        for (++at; at < tag.size() && ((unsigned char)tag[at] & 0xc0) == 0x80; ++at)
        {
        }
    }

    return ParameterFileReader::intValue (tag.substr (at));
}

// Reads the curve's elements into `curve`; a point is any tag that holds
// "circle" (letter case counts), the ends and markers are matched whatever
// their case.
void readCurve (const StrictXmlReader::Element& e, CurveFile::Stored& curve)
{
    using Stored = CurveFile::Stored;
    const auto tag = e.name();
    const auto real = [&e] (const char* name) { return XmlNumbers::real (e.attribute (name)); };

    if (equalsIgnoreCase (tag, "p1"))
        Stored::keep (curve.startY, real ("p1y"));
    else if (equalsIgnoreCase (tag, "p2"))
        Stored::keep (curve.endY, real ("p2y"));
    else if (equalsIgnoreCase (tag, "currentPos"))
        Stored::keep (curve.currentPos, real ("currentPos"));
    else if (equalsIgnoreCase (tag, "currentPosH"))
        Stored::keep (curve.currentPosH, real ("currentPosH"));
    else if (contains (tag, "circle"))
        curve.corners.emplace_back (intAttribute (e, "x"), intAttribute (e, "y"));
}

// Gathers a file's contents from its root's children as the reader meets
// them, in one pass.
class Gatherer
{
public:
    using Reader = ParameterFileReader;

    void child (const StrictXmlReader::Element& e)
    {
        const auto tag = e.name();
        measuredWords (e);

        // A setting's element is nothing else; any other may be a curve
        // point and a table word at once, as its tag says.
        // (Every setting's tag begins with a small letter: comparing that
        // first spares most of the whole-tag comparisons.)
        const auto first =
            tag.empty() ? 0 : juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char)tag.front());
        const auto setting =
            std::find_if (settingElements.begin(), settingElements.end(),
                          [tag, first] (const SettingElement& s)
                          { return first == (juce::juce_wchar)s.tag[0] && equalsIgnoreCase (tag, s.tag); });

        if (setting != settingElements.end())
        {
            if (setting->setting == Setting::maxNum)
                contents.maxNum = juce::jlimit (0, Reader::maxResults, intAttribute (e, setting->attribute));
            else if (const auto value = readSetting (e, *setting))
                contents.settings.push_back (*value);

            return;
        }

        readCurve (e, contents.curve);

        for (const auto& t : tableElements)
        {
            if (! contains (tag, t.format.prefix))
                continue;

            auto& table = contents.*(t.table);
            const auto index = indexIn (tag, (int)std::strlen (t.format.prefix));

            if (index >= 0 && (std::size_t)index < t.ceiling())
            {
                if ((std::size_t)index >= table.size())
                    table.resize ((std::size_t)index + 1, 0);

                table[(std::size_t)index] = intAttribute (e, t.format.attribute);
                contents.tablesSeen = true;
            }

            break;
        }
    }

    // The results 1 .. maxNum (the file's last maxNum, wherever it stands),
    // then 11 and 12.
    Reader::Contents finish()
    {
        for (int n = 1; n <= contents.maxNum; ++n)
            contents.results.push_back ({n, std::move (points[(std::size_t)n - 1])});

        contents.results.push_back ({TraceNumbers::left, std::move (leftRight[0])});
        contents.results.push_back ({TraceNumbers::right, std::move (leftRight[1])});
        return std::move (contents);
    }

private:
    using Words = std::vector<std::pair<int, juce::int32>>;

    // The words of result n are the elements whose tag begins with "fft" + n
    // (index from character 4), or for 11 and 12 holds "lrfft" + n (index
    // from character 7), in document order, whatever else the element is.
    // Elements whose index lies outside the result buffer are left out.
    void measuredWords (const StrictXmlReader::Element& e)
    {
        const auto tag = e.name();

        // Every name sought holds "fft".
        if (! contains (tag, ParameterFormat::resultPrefix))
            return;

        const auto keep = [&e, tag] (Words& words, int indexFrom)
        {
            const auto index = indexIn (tag, indexFrom);

            if (index >= 0 && (std::size_t)index < CacheFiles::resultWords)
                words.emplace_back (index, intAttribute (e, ParameterFormat::resultAttribute));
        };

        const std::string_view point = ParameterFormat::resultPrefix;
        const auto digit = point.size();

        if (tag.size() > digit && tag.compare (0, digit, point) == 0 && tag[digit] >= '1' &&
            tag[digit] < '1' + Reader::maxResults)
            keep (points[(std::size_t) (tag[digit] - '1')], (int)digit + 1);

        for (std::size_t side = 0; side < leftRight.size(); ++side)
            if (contains (tag, leftRightTags[side]))
                keep (leftRight[side], (int)leftRightTags[side].size());
    }

    // "lrfft11" and "lrfft12": the left and right results' tags before the index.
    const std::array<std::string, 2> leftRightTags{
        ParameterFormat::leftRightPrefix + std::to_string (TraceNumbers::left),
        ParameterFormat::leftRightPrefix + std::to_string (TraceNumbers::right)};

    Reader::Contents contents;
    std::array<Words, Reader::maxResults> points;
    std::array<Words, 2> leftRight;
};

std::optional<ParameterFileReader::Contents>
gather (const std::function<juce::String (const StrictXmlReader::Visitor&)>& read, juce::String& error)
{
    Gatherer gatherer;
    bool isParameterFile = false;

    error = read (
        [&] (const StrictXmlReader::Element& e)
        {
            if (e.depth() == 0)
                isParameterFile = equalsIgnoreCase (e.name(), ParameterFormat::root);
            else if (e.depth() == 1 && isParameterFile)
                gatherer.child (e);
        });

    if (error.isEmpty() && ! isParameterFile)
        error = "it is not a parameter file";

    if (error.isNotEmpty())
        return std::nullopt;

    return gatherer.finish();
}
} // namespace

int ParameterFileReader::intValue (std::string_view text)
{
    text = withoutLeadingBlanks (text);
    const bool negative = ! text.empty() && text.front() == '-';

    if (negative)
        text.remove_prefix (1);

    juce::uint32 v = 0;

    for (auto c : text)
    {
        if (c < '0' || c > '9')
            break;

        v = v * 10u + (juce::uint32) (c - '0');
    }

    return (int)(negative ? 0u - v : v);
}

std::optional<ParameterFileReader::Contents> ParameterFileReader::readText (const juce::String& text,
                                                                            juce::String& error)
{
    return gather ([&text] (const StrictXmlReader::Visitor& visit)
                   { return StrictXmlReader::read (text.toRawUTF8(), text.getNumBytesAsUTF8(), visit); },
                   error);
}

std::optional<ParameterFileReader::Contents> ParameterFileReader::read (const juce::File& file, juce::String& error)
{
    return gather ([&file] (const StrictXmlReader::Visitor& visit)
                   { return StrictXmlReader::readFile (file, maxFileBytes, visit); },
                   error);
}
