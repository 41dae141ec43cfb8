#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

// The children of a document about to be written, in order: each a tag and
// its attributes, the values already as text. Settings are gathered into
// one of these on the message thread; the file writers take it from there.
class XmlChildList
{
public:
    struct Child
    {
        juce::String tag;
        std::vector<std::pair<juce::String, juce::String>> attributes;
    };

    XmlChildList& add (const juce::String& tag, const juce::String& attribute, const juce::String& value);
    XmlChildList& add (const juce::String& tag, const juce::String& attribute1, const juce::String& value1,
                       const juce::String& attribute2, const juce::String& value2);
    XmlChildList& add (const XmlChildList& more);

    // A double as the files have always held it: up to 20 significant
    // digits, whole numbers without a decimal point (190 gives "190").
    static juce::String doubleText (double value);

    // Sizes of what the writer gives, from which the readers take their
    // ceilings. The longest text of an int value: "-2147483648".
    static constexpr std::size_t longestInt = 11;

    // The decimal digits of the indexes 0 .. count - 1 together.
    static constexpr std::size_t indexDigits (std::size_t count)
    {
        auto total = count;

        for (std::size_t from = 10; from < count; from *= 10)
            total += count - from;

        return total;
    }

    // The bytes XmlTextWriter gives a child: a line end, the indent, the tag,
    // each attribute with a value of at most `valueBytes` characters, "/>".
    // It wraps attributes only after one of more than 60 characters, which
    // no child of ours has.
    static constexpr std::size_t childBytes (std::string_view tag, std::initializer_list<std::string_view> attributes,
                                             std::size_t valueBytes)
    {
        auto bytes = 5 + tag.size() + 2;

        for (auto a : attributes)
            bytes += 1 + a.size() + 2 + valueBytes + 1;

        return bytes;
    }

    // The bytes of `count` children as a cache file's words are written: each
    // named `prefix` and its index, with one int attribute at its longest.
    static constexpr std::size_t numberedBytes (std::size_t count, std::string_view prefix, std::string_view attribute)
    {
        return count * childBytes (prefix, {attribute}, longestInt) + indexDigits (count);
    }

    // The bytes of the declaration, the DTD line and the root's two tags.
    static constexpr std::size_t documentBytes (std::string_view root)
    {
        return std::string_view ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n").size() + 2 * root.size() +
               9;
    }

    std::vector<Child> children;
};
