#pragma once

#include <juce_core/juce_core.h>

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

    std::vector<Child> children;
};
