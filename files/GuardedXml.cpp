#include "files/GuardedXml.h"

namespace
{
// Index just past `closing` at or after `from`, or -1 when it never comes.
int skipPast (const juce::String& text, int from, const char* closing)
{
    const auto at = text.indexOf (from, closing);
    return at < 0 ? -1 : at + (int)std::strlen (closing);
}
} // namespace

juce::String GuardedXml::refusal (const juce::String& text)
{
    int depth = 0;
    const auto length = text.length();

    for (int i = 0; i < length;)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (text.substring (i, i + 4) == "<!--")
            i = skipPast (text, i + 4, "-->");
        else if (text.substring (i, i + 9) == "<![CDATA[")
            i = skipPast (text, i + 9, "]]>");
        else if (text[i + 1] == '!')
            return "it declares a document type or entities";
        else if (text[i + 1] == '?')
            i = skipPast (text, i + 2, "?>");
        else if (text[i + 1] == '/')
        {
            --depth;
            i = skipPast (text, i + 2, ">");
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
            juce::juce_wchar quote = 0;
            int j = i + 1;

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

        if (i < 0)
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
