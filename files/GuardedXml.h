#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parses the curve and parameter files the application writes. The
// framework's XML parser crashes on some crafted documents (a recursive
// entity in a DOCTYPE, elements nested deeply enough to exhaust the stack),
// or loops for ever on others (a processing instruction followed by text
// inside an element), and the application never writes a DOCTYPE nor a
// processing instruction after the declaration, nor nests deeper than two
// levels, so such documents are refused before the parser sees them.
class GuardedXml
{
public:
    // Deepest element nesting a document may have.
    static constexpr int maxDepth = 64;

    // Why the text must not reach the parser, or an empty string.
    static juce::String refusal (const juce::String& text);

    // The root element of the file, or nullptr with the reason in `error`.
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file, juce::String& error);

    // The same for a document held in memory.
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, juce::String& error);
};
