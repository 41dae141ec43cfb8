#include "files/GuardedXml.h"

#include <string_view>
#include <vector>

namespace
{
// Checks a document against the plain XML the application writes: an
// optional prolog (declaration, comments), one root element, elements with
// quoted attributes, text, comments and CDATA, and nothing after the root
// but blanks and comments. The framework's parser reads such a document with
// exactly the structure seen here, so the nesting counted here is its own.
class Scanner
{
public:
    explicit Scanner (std::string_view t) : text (t) {}

    juce::String refusal()
    {
        skipMisc (true);

        if (! opening())
            return failure();

        while (! open.empty())
            if (! content())
                return failure();

        skipMisc (false);
        return at < text.size() ? failure() : why;
    }

private:
    std::string_view text;
    std::size_t at = 0;
    std::vector<std::string_view> open;
    juce::String why;

    juce::String failure()
    {
        return why.isNotEmpty() ? why : "it is not well-formed XML (at byte " + juce::String ((juce::int64)at) + ")";
    }

    bool startsWith (std::string_view prefix) const { return text.compare (at, prefix.size(), prefix) == 0; }

    static bool isBlank (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool isNameChar (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';
    }

    void skipBlanks()
    {
        while (at < text.size() && isBlank (text[at]))
            ++at;
    }

    // Moves past `closing`; false when it never comes.
    bool skipPast (std::string_view closing)
    {
        const auto end = text.find (closing, at);

        if (end == std::string_view::npos)
            return false;

        at = end + closing.size();
        return true;
    }

    // Blanks and comments; before the root also processing instructions
    // (the declaration). Stops at anything else.
    void skipMisc (bool prolog)
    {
        for (;;)
        {
            skipBlanks();

            if (startsWith ("<!--") && (at += 4, skipPast ("-->")))
                continue;

            if (prolog && startsWith ("<?") && (at += 2, skipPast ("?>")))
                continue;

            if (startsWith ("<!") && ! startsWith ("<!--"))
                why = "it declares a document type or entities";

            return;
        }
    }

    std::string_view name()
    {
        const auto start = at;

        while (at < text.size() && isNameChar (text[at]))
            ++at;

        return text.substr (start, at - start);
    }

    // An opening tag with its attributes; an element that is not empty is
    // pushed on the open list.
    bool opening()
    {
        if (! startsWith ("<"))
            return false;

        ++at;
        const auto tag = name();

        if (tag.empty())
            return false;

        for (;;)
        {
            const auto before = at;
            skipBlanks();

            if (startsWith ("/>"))
            {
                at += 2;
                return true;
            }

            if (startsWith (">"))
            {
                ++at;

                if ((int)open.size() >= GuardedXml::maxDepth)
                {
                    why = "its elements are nested more than " + juce::String (GuardedXml::maxDepth) + " deep";
                    return false;
                }

                open.push_back (tag);
                return true;
            }

            if (at == before || name().empty())
                return false;

            skipBlanks();

            if (! startsWith ("="))
                return false;

            ++at;
            skipBlanks();

            if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
                return false;

            const auto quote = text[at++];
            const auto end = text.find_first_of (std::string_view (quote == '"' ? "\"<" : "'<"), at);

            if (end == std::string_view::npos || text[end] == '<')
                return false;

            at = end + 1;
        }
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

        if (startsWith ("<!--"))
            return (at += 4, skipPast ("-->"));

        if (startsWith ("<![CDATA["))
            return (at += 9, skipPast ("]]>"));

        if (startsWith ("<!"))
        {
            why = "it declares a document type or entities";
            return false;
        }

        if (startsWith ("<"))
            return opening();

        const auto end = text.find_first_of (std::string_view ("<\0", 2), at);

        if (end == std::string_view::npos || text[end] == '\0')
            return false;

        at = end;
        return true;
    }
};
} // namespace

juce::String GuardedXml::refusal (const juce::String& document)
{
    // Markup is ASCII, so the UTF-8 bytes are scanned as they are; indexing
    // a juce::String by character would walk it from the start every time.
    return Scanner (std::string_view (document.toRawUTF8(), document.getNumBytesAsUTF8())).refusal();
}

std::unique_ptr<juce::XmlElement> GuardedXml::parseText (const juce::String& text, juce::String& error)
{
    error = refusal (text);

    if (error.isNotEmpty())
        return nullptr;

    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();

    if (root == nullptr)
        error = document.getLastParseError().isNotEmpty() ? document.getLastParseError()
                                                          : juce::String ("it is not an XML document");

    return root;
}

std::unique_ptr<juce::XmlElement> GuardedXml::parse (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "The file doesn't exist";
        return nullptr;
    }

    return parseText (file.loadFileAsString(), error);
}
