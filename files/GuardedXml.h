#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string_view>

// Reads the curve and parameter files the application writes as a stream of
// elements, with expat: nothing of a document is kept once its elements are
// visited, no name goes into the framework's process-wide string pool (whose
// sorted inserts froze the window for minutes on large files), and the time
// grows in proportion to the file however many distinct names it holds
// (libxml2's reader keeps names in a table that stops growing, and took
// minutes too). The application never writes a document type, an entity, a
// processing instruction, nor nests deeper than two levels, so a document
// holding any of them is refused, as is one that is not well-formed.
class GuardedXml
{
public:
    // Deepest element nesting a document may have.
    static constexpr int maxDepth = 64;

    // One element as the stream meets it; its texts are valid only during the visit.
    class Element
    {
    public:
        // Made by the reader from expat's attribute list (name, value, ..., null).
        Element (const char** a, std::string_view t, int l) : attributes (a), tag (t), level (l) {}

        // The tag as written (UTF-8).
        std::string_view name() const { return tag; }

        // 0 for the root, 1 for its children.
        int depth() const { return level; }

        // The attribute's value (UTF-8, references replaced), empty when it is
        // missing.
        std::string_view attribute (const char* attributeName) const;

    private:
        const char** attributes;
        std::string_view tag;
        int level;
    };

    using Visitor = std::function<void (const Element&)>;

    // Visits each element of the document in `data`, in document order. The
    // reason the document is refused, or an empty string; elements before
    // the fault have been visited, so a caller keeps nothing of a refused one.
    static juce::String read (const char* data, std::size_t size, const Visitor& visit);

    // The same for a file, opened only when it is a regular file and read only
    // when it is no larger than `maxBytes`.
    static juce::String readFile (const juce::File& file, std::size_t maxBytes, const Visitor& visit);

    // Why a document would be refused, or an empty string.
    static juce::String refusal (const juce::String& text);
};
