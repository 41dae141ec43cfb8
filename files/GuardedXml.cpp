/*
 * Checks an XML document in one forward pass over its bytes and hands each element to a visitor as
 * soon as its opening tag closes; the result is an empty string, or the reason the document is
 * refused. Stream keeps the position, a stack of open tag names and the current tag's attributes,
 * all as views into the text, and never stores text content. Attribute values stay raw until
 * Element::attribute decodes one into a shared scratch string.
 */
#include "files/GuardedXml.h"

#include "link/RegularFile.h"

#include <cstring>
#include <limits>

namespace
{
constexpr auto npos = std::string_view::npos;

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar (char c)
{
    // Letters and digits are ASCII only, so a name with a non-ASCII letter ends at that byte, and
    // the tag holding it is then refused as malformed.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

// The code point that the digits of a character reference ("233", "xE9")
// name, or 0 when they name none.
juce::juce_wchar characterReference (std::string_view digits)
{
    // A leading x marks hexadecimal digits: "xE9" gives 14 * 16 + 9 = 233, the same as "233".
    const bool hex = ! digits.empty() && digits.front() == 'x';

    if (hex)
        digits.remove_prefix (1);

    if (digits.empty())
        return 0;

    juce::uint32 value = 0;

    for (auto c : digits)
    {
        const auto digit = (c >= '0' && c <= '9')          ? c - '0'
                           : (hex && c >= 'a' && c <= 'f') ? c - 'a' + 10
                           : (hex && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                           : -1;

        if (digit < 0)
            return 0;

        value = value * (hex ? 16u : 10u) + (juce::uint32)digit;

        if (value > 0x10ffff)
            return 0;
    }

    // UTF-16 surrogate halves are no characters. Since 0 also means refusal, "&#0;" is refused as
    // well.
    return value >= 0xd800 && value <= 0xdfff ? 0 : (juce::juce_wchar)value;
}

// The character a reference (the text between '&' and ';') stands for, or 0.
juce::juce_wchar referenced (std::string_view reference)
{
    if (reference == "lt")
        return '<';
    if (reference == "gt")
        return '>';
    if (reference == "amp")
        return '&';
    if (reference == "quot")
        return '"';
    if (reference == "apos")
        return '\'';

    return ! reference.empty() && reference.front() == '#' ? characterReference (reference.substr (1)) : 0;
}

// Where the ';' of the reference starting at `amp` lies, or npos when the
// reference names no character. No reference is longer than "&#x10FFFF;".
std::size_t referenceEnd (std::string_view text, std::size_t amp)
{
    // Twelve bytes from the '&' take in the longest reference with room to spare, so a ';' further
    // away is not found. For "&amp;x" the ';' lies 4 on, "amp" gives '&', and amp + 4 is returned.
    const auto semicolon = text.substr (amp, 12).find (';');

    if (semicolon == npos || referenced (text.substr (amp + 1, semicolon - 1)) == 0)
        return npos;

    return amp + semicolon;
}

bool referencesAreValid (std::string_view text)
{
    // Every '&' must open a reference that names a character, so a bare '&' in text or in a value
    // refuses the whole document.
    for (auto amp = text.find ('&'); amp != npos; amp = text.find ('&', amp + 1))
        if (referenceEnd (text, amp) == npos)
            return false;

    return true;
}

void appendUtf8 (std::string& into, juce::juce_wchar c)
{
    // One to four bytes, chosen by range. For U+00E9 (233) the second branch writes 0xC3 (0xC0 |
    // 233 >> 6) and 0xA9 (0x80 | (233 & 0x3F)).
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

// Walks a document once, visiting each element as its opening tag ends.
class Stream
{
public:
    Stream (std::string_view t, const GuardedXml::Visitor& v) : text (t), visit (v) {}

    juce::String read()
    {
        if (const auto nul = text.find ('\0'); nul != npos)
            return at = nul, failure();

        // The whole text is checked as UTF-8 once here, so later steps can take names and values
        // as byte ranges without decoding them.
        if (! juce::CharPointer_UTF8::isValidString (text.data(), (int)text.size()))
            return "it is not UTF-8 text";

        if (startsWith ("\xef\xbb\xbf"))
            at += 3;

        // The declaration; any other processing instruction is refused.
        if (startsWith ("<?xml") && text.size() > at + 5 && (isBlank (text[at + 5]) || text[at + 5] == '?'))
            if (at += 5; ! skipPast ("?>"))
                return failure();

        // Exactly one root: after optional blanks and comments, the next markup must be an element
        // tag, so text before it fails here.
        if (! skipMisc() || ! startsWith ("<") || ! opening())
            return failure();

        // Each step consumes one piece of the innermost open element. An empty root such as "<a/>"
        // leaves the stack empty, and the loop is skipped.
        while (! open.empty())
            if (! content())
                return failure();

        if (! skipMisc() || at < text.size())
            return failure();

        return {};
    }

private:
    std::string_view text;
    const GuardedXml::Visitor& visit;
    std::size_t at = 0;
    std::vector<std::string_view> open;
    GuardedXml::Element::Attributes attributes;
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

        while (at < text.size() && isNameChar (text[at]))
            ++at;

        return text.substr (start, at - start);
    }

    // Markup that is no element: a comment, or what the application never writes.
    bool other()
    {
        if (startsWith ("<!--"))
            return (at += 4, skipPast ("-->"));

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
            return false;

        attributes.clear();

        for (;;)
        {
            // Remembered so that an attribute straight after the tag name, or straight after a
            // closing quote with no blank between, is refused.
            const auto before = at;
            skipBlanks();

            if (startsWith ("/>") || startsWith (">"))
            {
                // The test above leaves only '/' or '>' here. "/>" takes two bytes and makes the
                // element empty.
                const bool empty = text[at] == '/';
                at += empty ? 2 : 1;
                return element (tag, empty);
            }

            // Attributes are set apart by blanks.
            const auto attributeName = at > before ? name() : std::string_view();

            if (attributeName.empty())
                return false;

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

            const auto value = text.substr (at + 1, end - at - 1);

            // The value is kept raw: its references are only checked here, and they are decoded on
            // request by Element::attribute.
            if (value.find ('<') != npos || ! referencesAreValid (value))
                return false;

            attributes.emplace_back (attributeName, value);
            at = end + 1;
        }
    }

    bool element (std::string_view tag, bool empty)
    {
        // The depth is the count of open ancestors, taken before this element is pushed: 0 for the
        // root, 1 for its children. With maxDepth 64, the 65th nested level refuses the document.
        const auto depth = (int)open.size();

        if (depth >= GuardedXml::maxDepth)
            return refuse ("its elements are nested more than " + juce::String (GuardedXml::maxDepth) + " deep");

        if (visit)
            visit (GuardedXml::Element (attributes, scratch, tag, depth));

        // An empty element is complete at once, so only an element with content waits for its
        // closing tag.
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

            // The closing name must equal the innermost open one, which keeps the nesting
            // balanced. Blanks may stand before '>' but not after "</".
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

        // A run of character data reaches to the next '<'. It is never visited, only checked for
        // references, and text with no '<' after it means the document ends inside an element.
        const auto end = text.find ('<', at);

        if (end == npos || ! referencesAreValid (text.substr (at, end - at)))
            return false;

        at = end;
        return true;
    }
};
} // namespace

std::string_view GuardedXml::Element::attribute (const char* attributeName) const
{
    for (const auto& [name, value] : attributes)
    {
        if (name != attributeName)
            continue;

        if (value.find ('&') == npos)
            return value;

        // A decoded value is built in the stream's shared scratch string, so it stays valid only
        // until the next decoding call on any element of the same read.
        scratch.clear();

        for (std::size_t i = 0; i < value.size();)
        {
            if (value[i] != '&')
            {
                const auto next = std::min (value.find ('&', i), value.size());
                scratch.append (value.substr (i, next - i));
                i = next;
                continue;
            }

            // Checked when the tag was read.
            const auto semicolon = referenceEnd (value, i);
            appendUtf8 (scratch, referenced (value.substr (i + 1, semicolon - i - 1)));
            i = semicolon + 1;
        }

        return scratch;
    }

    return {};
}

juce::String GuardedXml::read (const char* data, std::size_t size, const Visitor& visit)
{
    if (size == 0)
        return "it is empty";

    // The UTF-8 check takes an int length, so larger inputs are refused rather than cut short.
    if (size > (std::size_t)std::numeric_limits<int>::max())
        return "it is too large";

    return Stream (std::string_view (data, size), visit).read();
}

juce::String GuardedXml::readFile (const juce::File& file, std::size_t maxBytes, const Visitor& visit)
{
    const auto path = file.getFullPathName();

    // A FIFO, a device or a folder is no file of ours (and a FIFO would block).
    if (! RegularFile::isRegular (path))
        return "The file doesn't exist";

    // The size is checked before opening, so a large file is refused early. The read below also
    // stops at maxBytes and reports a file that grew past it in the meantime.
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

juce::String GuardedXml::refusal (const juce::String& text)
{
    return read (text.toRawUTF8(), text.getNumBytesAsUTF8(), {});
}
