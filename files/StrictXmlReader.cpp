#include "files/StrictXmlReader.h"

#include "io/RegularFile.h"
#include "io/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr auto npos = std::string_view::npos;

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStart (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar (char c)
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// What the framework's writer wrote as a reference when the note held it,
// though XML 1.0 cannot carry it.
bool isWrittenNonXmlChar (juce::uint32 c)
{
    return (c >= 1 && c < 0x20) || c == 0xfffe || c == 0xffff;
}

void appendUtf8 (std::string& into, juce::uint32 c)
{
    if (c < 0x80)
    {
        into += (char)c;
    }
    else if (c < 0x800)
    {
        into += (char)(0xc0 | (c >> 6));
        into += (char)(0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        into += (char)(0xe0 | (c >> 12));
        into += (char)(0x80 | ((c >> 6) & 0x3f));
        into += (char)(0x80 | (c & 0x3f));
    }
    else
    {
        into += (char)(0xf0 | (c >> 18));
        into += (char)(0x80 | ((c >> 12) & 0x3f));
        into += (char)(0x80 | ((c >> 6) & 0x3f));
        into += (char)(0x80 | (c & 0x3f));
    }
}

// A reference starting at `amp` ("&lt;", "&#233;", "&#xE9;"): the character
// it names (beyond U+10FFFF when its number is) and where its ';' lies, or
// npos there when it is none.
struct Reference
{
    juce::uint32 character = 0;
    std::size_t semicolon = npos;
};

Reference reference (std::string_view text, std::size_t amp)
{
    auto at = amp + 1;

    if (at < text.size() && text[at] == '#')
    {
        const bool hex = ++at < text.size() && text[at] == 'x';
        at += hex ? 1 : 0;
        const auto digits = at;
        juce::uint32 value = 0;

        for (; at < text.size(); ++at)
        {
            const auto c = text[at];
            const auto digit = (c >= '0' && c <= '9')          ? c - '0'
                               : (hex && c >= 'a' && c <= 'f') ? c - 'a' + 10
                               : (hex && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                               : -1;

            if (digit < 0)
                break;

            // Any number of leading zeros; a value past U+10FFFF stays there.
            value = std::min (value * (hex ? 16u : 10u) + (juce::uint32)digit, 0x110000u);
        }

        if (at == digits || at >= text.size() || text[at] != ';')
            return {};

        return {value, at};
    }

    static constexpr std::pair<std::string_view, char> named[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};

    for (const auto& [name, c] : named)
        if (text.compare (at, name.size(), name) == 0)
            return {(juce::uint32)c, at + name.size() - 1};

    return {};
}

// True when every '&' in `text` starts a reference to a character XML
// carries, or in an attribute value also to one the framework wrote.
bool referencesAreValid (std::string_view text, bool inAttribute)
{
    for (auto amp = text.find ('&'); amp != npos; amp = text.find ('&', amp + 1))
    {
        const auto r = reference (text, amp);

        if (r.semicolon == npos ||
            ! (StrictXmlReader::isXmlChar (r.character) || (inAttribute && isWrittenNonXmlChar (r.character))))
            return false;

        amp = r.semicolon;
    }

    return true;
}

// True when two names of the list are the same.
bool hasRepeatedName (const StrictXmlReader::Element::Attributes& attributes, std::vector<std::string_view>& names)
{
    // Our elements have one or two; a long list is sorted instead.
    if (attributes.size() <= 8)
    {
        for (std::size_t i = 1; i < attributes.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (attributes[i].first == attributes[j].first)
                    return true;

        return false;
    }

    names.clear();

    for (const auto& a : attributes)
        names.push_back (a.first);

    std::sort (names.begin(), names.end());
    return std::adjacent_find (names.begin(), names.end()) != names.end();
}

// Walks a document once, visiting each element as its opening tag ends.
class Stream
{
public:
    Stream (std::string_view t, const StrictXmlReader::Visitor& v) : text (t), visit (v) {}

    juce::String read()
    {
        if (! charactersAreValid())
            return failure();

        if (startsWith ("\xef\xbb\xbf"))
            at += 3;

        // The declaration, only at the very start; any other processing
        // instruction is refused.
        if (startsWith ("<?xml") && text.size() > at + 5 && isBlank (text[at + 5]) && ! declaration())
            return failure();

        if (! skipMisc() || ! startsWith ("<") || ! opening())
            return failure();

        while (! open.empty())
            if (! content())
                return failure();

        if (! skipMisc() || at < text.size())
            return failure();

        return {};
    }

private:
    std::string_view text;
    const StrictXmlReader::Visitor& visit;
    std::size_t at = 0;
    std::vector<std::string_view> open;
    StrictXmlReader::Element::Attributes attributes;
    std::vector<std::string_view> sortedNames;
    std::string scratch;
    juce::String why;

    juce::String failure() const
    {
        return why.isNotEmpty() ? why : "it is not well-formed XML (at byte " + juce::String ((juce::int64)at) + ")";
    }

    bool refuse (const juce::String& reason)
    {
        why = reason;
        return false;
    }

    // Every byte UTF-8 of a character XML carries; `at` is left on the
    // first that is not.
    bool charactersAreValid()
    {
        for (at = 0; at < text.size();)
        {
            // Most bytes are printable ASCII: eight at a time while they are.
            for (juce::uint64 eight; at + 8 <= text.size(); at += 8)
            {
                std::memcpy (&eight, text.data() + at, 8);

                if (((eight - 0x2020202020202020u) | eight) & 0x8080808080808080u)
                    break;
            }

            if (at == text.size())
                break;

            const auto byte = (unsigned char)text[at];

            if (byte >= 0x20 && byte < 0x80)
            {
                ++at;
                continue;
            }

            const auto [c, length] = Utf8::decode (text, at);

            if (length == 0)
                return refuse ("it is not UTF-8 text");

            if (! StrictXmlReader::isXmlChar (c))
                return false;

            at += length;
        }

        at = 0;
        return true;
    }

    bool startsWith (std::string_view prefix) const { return text.compare (at, prefix.size(), prefix) == 0; }

    void skipBlanks()
    {
        while (at < text.size() && isBlank (text[at]))
            ++at;
    }

    // Moves past `closing`; false when it never comes.
    bool skipPast (std::string_view closing)
    {
        const auto end = text.find (closing, at);

        if (end == npos)
            return false;

        at = end + closing.size();
        return true;
    }

    std::string_view name()
    {
        const auto start = at;

        if (at < text.size() && isNameStart (text[at]))
            while (++at < text.size() && isNameChar (text[at]))
            {
            }

        return text.substr (start, at - start);
    }

    // `="value"` or `='value'` with blanks around the '='; false, with `at`
    // on the fault, when it is not there.
    bool quotedValue (std::string_view& value)
    {
        skipBlanks();

        if (! startsWith ("="))
            return false;

        ++at;
        skipBlanks();

        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return false;

        const auto end = text.find (text[at], at + 1);

        if (end == npos)
            return false;

        value = text.substr (at + 1, end - at - 1);
        at = end + 1;
        return true;
    }

    // One of the declaration's settings, when it comes next after blanks;
    // `at` stays where it was when it does not.
    bool setting (std::string_view settingName, std::string_view& value)
    {
        const auto before = at;
        skipBlanks();

        if (at > before && startsWith (settingName) && (at += settingName.size(), quotedValue (value)))
            return true;

        at = before;
        return false;
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two
    // optional, in this order.
    bool declaration()
    {
        at += 5;
        std::string_view version, encoding, standalone;

        if (! setting ("version", version))
            return false;

        if (version != "1.0")
            return refuse ("it is not XML 1.0");

        if (setting ("encoding", encoding) && juce::String (std::string (encoding)).compareIgnoreCase ("UTF-8") != 0)
            return refuse ("it is not UTF-8 text");

        if (setting ("standalone", standalone) && standalone != "yes" && standalone != "no")
            return false;

        skipBlanks();
        return startsWith ("?>") && (at += 2, true);
    }

    // Markup that is no element: a comment, or what the application never writes.
    bool other()
    {
        if (startsWith ("<!--"))
        {
            // A comment holds no "--" but the one that ends it.
            at += 4;
            const auto dashes = text.find ("--", at);

            if (dashes == npos)
                return false;

            if (text.compare (dashes, 3, "-->") != 0)
                return (at = dashes, false);

            at = dashes + 3;
            return true;
        }

        if (startsWith ("<!"))
            return refuse ("it declares a document type or entities");

        return refuse ("it holds a processing instruction");
    }

    // Blanks, comments, and nothing else, before and after the root.
    bool skipMisc()
    {
        for (skipBlanks(); startsWith ("<!") || startsWith ("<?"); skipBlanks())
            if (! other())
                return false;

        return true;
    }

    // An opening tag with its attributes; the element is visited, and pushed
    // on the open list when it is not empty.
    bool opening()
    {
        ++at;
        const auto tag = name();

        if (tag.empty())
            return refuseName();

        attributes.clear();

        for (;;)
        {
            const auto before = at;
            skipBlanks();

            if (startsWith ("/>") || startsWith (">"))
            {
                const bool empty = text[at] == '/';

                if (hasRepeatedName (attributes, sortedNames))
                    return false;

                at += empty ? 2 : 1;
                return element (tag, empty);
            }

            // Attributes are set apart by blanks.
            if (at == before)
                return false;

            const auto attributeName = name();
            std::string_view value;

            if (attributeName.empty())
                return refuseName();

            if (! quotedValue (value))
                return false;

            if (value.find ('<') != npos || ! referencesAreValid (value, true))
                return (at -= value.size() + 2, false);

            attributes.emplace_back (attributeName, value);
        }
    }

    // A name that begins with a character beyond ASCII is XML we never write.
    bool refuseName()
    {
        if (at < text.size() && (unsigned char)text[at] >= 0x80)
            return refuse ("it holds a name with a character beyond ASCII");

        return false;
    }

    bool element (std::string_view tag, bool empty)
    {
        const auto depth = (int)open.size();

        if (depth >= StrictXmlReader::maxDepth)
            return refuse ("its elements are nested more than " + juce::String (StrictXmlReader::maxDepth) + " deep");

        if (visit)
            visit (StrictXmlReader::Element (attributes, scratch, tag, depth));

        if (! empty)
            open.push_back (tag);

        return true;
    }

    // What follows inside the innermost open element, up to and including
    // one child, comment, CDATA section, run of text or the closing tag.
    bool content()
    {
        if (at >= text.size())
            return false;

        if (startsWith ("</"))
        {
            at += 2;

            if (name() != open.back())
                return false;

            skipBlanks();

            if (! startsWith (">"))
                return false;

            ++at;
            open.pop_back();
            return true;
        }

        if (startsWith ("<![CDATA["))
            return (at += 9, skipPast ("]]>"));

        if (startsWith ("<!") || startsWith ("<?"))
            return other();

        if (startsWith ("<"))
            return opening();

        const auto end = text.find ('<', at);

        if (end == npos)
            return false;

        const auto run = text.substr (at, end - at);

        // "]]>" ends only a CDATA section.
        if (run.find ("]]>") != npos || ! referencesAreValid (run, false))
            return false;

        at = end;
        return true;
    }
};
} // namespace

bool StrictXmlReader::isXmlChar (juce::uint32 c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0x10ffff);
}

std::string_view StrictXmlReader::Element::attribute (const char* attributeName) const
{
    for (std::size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i].first == attributeName)
            return attributeValue (i);

    return {};
}

std::string_view StrictXmlReader::Element::attributeValue (std::size_t index) const
{
    const auto value = attributes[index].second;

    if (value.find_first_of ("&\t\r\n") == npos)
        return value;

    scratch.clear();

    for (std::size_t i = 0; i < value.size(); ++i)
    {
        switch (value[i])
        {
        case '&':
        {
            // Checked when the tag was read.
            const auto r = reference (value, i);
            appendUtf8 (scratch, r.character);
            i = r.semicolon;
            break;
        }
        case '\r':
            // A line end, CR LF or CR alone, is one blank; so is a tab.
            if (i + 1 < value.size() && value[i + 1] == '\n')
                ++i;

            scratch += ' ';
            break;
        case '\t':
        case '\n':
            scratch += ' ';
            break;
        default:
            scratch += value[i];
            break;
        }
    }

    return scratch;
}

juce::String StrictXmlReader::read (const char* data, std::size_t size, const Visitor& visit)
{
    if (size == 0)
        return "it is empty";

    if (size > (std::size_t)std::numeric_limits<int>::max())
        return "it is too large";

    return Stream (std::string_view (data, size), visit).read();
}

juce::String StrictXmlReader::readFile (const juce::File& file, std::size_t maxBytes, const Visitor& visit)
{
    const auto path = file.getFullPathName();

    // A FIFO, a device or a folder is no file of ours (and a FIFO would block).
    if (! RegularFile::isRegular (path))
        return "The file doesn't exist";

    if (file.getSize() > (juce::int64)maxBytes)
        return "it is larger than any such file the application writes (" + juce::String ((juce::int64)maxBytes) +
               " bytes at most)";

    const auto contents = RegularFile::read (path, maxBytes);

    if (! contents.has_value())
        return "The file cannot be read";

    if (contents->longer)
        return "it grew past " + juce::String ((juce::int64)maxBytes) + " bytes while it was read";

    return read (static_cast<const char*> (contents->bytes.getData()), contents->bytes.getSize(), visit);
}

juce::String StrictXmlReader::refusal (const juce::String& text)
{
    return read (text.toRawUTF8(), text.getNumBytesAsUTF8(), {});
}
