#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A reader of the XML this application writes: its curve and parameter
// files as it saves them, as earlier releases saved them with the
// framework's writer, and as other tools rewrite them (single quotes,
// blanks around '=', comments, CDATA, a mark of byte order, `standalone`).
// What XML 1.0 calls not well-formed is refused, with one leniency:
// - in an attribute value, a character reference to a character XML 1.0
//   cannot carry, a control character (&#1; .. &#31; but tab, LF and CR)
//   or U+FFFE or U+FFFF, reads as that character: the framework's writer,
//   with which earlier releases saved, wrote such a character of the
//   measurement note that way, so their files hold it.
// Well-formed XML that the application never writes is refused as well: a
// document type or entity declaration, a processing instruction, a version
// other than 1.0, an encoding other than UTF-8, a name with a character
// beyond ASCII, nesting deeper than maxDepth.
//
// It reads a document as a stream of elements, in one pass over the bytes:
// nothing of it is kept once its elements are visited and no name is stored
// anywhere, so the time grows with the file alone. (The framework's parser
// files every distinct name in a process-wide sorted pool and froze the
// window for minutes on large files; libxml2 and expat keep names in tables
// of their own, and took minutes and seconds.)
class StrictXmlReader
{
public:
    // Deepest element nesting a document may have.
    static constexpr int maxDepth = 64;

    // The characters XML 1.0 carries; the writer puts U+FFFD for any other.
    static bool isXmlChar (juce::uint32 c);

    // One element as the stream meets it; its texts are valid only during the visit.
    class Element
    {
    public:
        using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

        // Made by the reader: the attributes as written, and room for a value
        // whose references are replaced.
        Element (const Attributes& a, std::string& s, std::string_view t, int l)
            : attributes (a), scratch (s), tag (t), level (l)
        {
        }

        // The tag as written (UTF-8).
        std::string_view name() const { return tag; }

        // 0 for the root, 1 for its children.
        int depth() const { return level; }

        // The value of the attribute of that name (UTF-8, as XML reads it:
        // references replaced, a literal tab, CR or LF as a blank), empty
        // when it is missing; valid until the next call.
        std::string_view attribute (const char* attributeName) const;

        // The attributes in the order written: how many, each one's name,
        // and its value as attribute() gives it.
        std::size_t numAttributes() const { return attributes.size(); }
        std::string_view attributeName (std::size_t index) const { return attributes[index].first; }
        std::string_view attributeValue (std::size_t index) const;

    private:
        const Attributes& attributes;
        std::string& scratch;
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
