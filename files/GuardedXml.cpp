#include "files/GuardedXml.h"

#include <string_view>

namespace
{
// Index just past `closing` at or after `from`, or npos when it never comes.
std::size_t skipPast (std::string_view text, std::size_t from, std::string_view closing)
{
    const auto at = text.find (closing, from);
    return at == std::string_view::npos ? at : at + closing.size();
}

bool startsAt (std::string_view text, std::size_t i, std::string_view prefix)
{
    return text.compare (i, prefix.size(), prefix) == 0;
}
} // namespace

juce::String GuardedXml::refusal (const juce::String& document)
{
    // Markup is ASCII, so the UTF-8 bytes are scanned as they are; indexing
    // a juce::String by character would walk it from the start every time.
    const std::string_view text (document.toRawUTF8(), document.getNumBytesAsUTF8());
    const auto length = text.size();
    const auto npos = std::string_view::npos;
    int depth = 0;

    for (std::size_t i = 0; i < length;)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto next = i + 1 < length ? text[i + 1] : '\0';

        if (startsAt (text, i, "<!--"))
            i = skipPast (text, i + 4, "-->");
        else if (startsAt (text, i, "<![CDATA["))
            i = skipPast (text, i + 9, "]]>");
        else if (next == '!')
            return "it declares a document type or entities";
        else if (next == '?')
            i = skipPast (text, i + 2, "?>");
        else if (next == '/')
        {
            --depth;
            i = skipPast (text, i + 2, ">");
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
            char quote = 0;
            auto j = i + 1;

            for (; j < length; ++j)
            {
                const auto c = text[j];

                if (quote != 0)
                    quote = (c == quote) ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }

            if (j >= length)
                return {};

            if (text[j - 1] != '/' && ++depth > maxDepth)
                return "its elements are nested more than " + juce::String (maxDepth) + " deep";

            i = j + 1;
        }

        if (i == npos)
            return {};
    }

    return {};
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
