/*
 * Gathers a document's children in the order added: each add appends one child with one or two
 * attribute pairs, or appends another list's children after its own, and returns the list so that
 * calls chain; doubleText gives the text a double attribute value holds.
 */
#include "files/XmlChildList.h"

#include <locale>
#include <sstream>

XmlChildList& XmlChildList::add (const juce::String& tag, const juce::String& attribute, const juce::String& value)
{
    children.push_back ({tag, {{attribute, value}}});
    return *this;
}

XmlChildList& XmlChildList::add (const juce::String& tag, const juce::String& attribute1, const juce::String& value1,
                                 const juce::String& attribute2, const juce::String& value2)
{
    children.push_back ({tag, {{attribute1, value1}, {attribute2, value2}}});
    return *this;
}

XmlChildList& XmlChildList::add (const XmlChildList& more)
{
    children.insert (children.end(), more.children.begin(), more.children.end());
    return *this;
}

juce::String XmlChildList::doubleText (double value)
{
    // The stream's general format with precision 20, in the classic locale
    // so that a decimal comma never slips in.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text.precision (20);
    // With twenty significant digits the shortest exact form is not sought: 0.1 prints as
    // 0.10000000000000000555.
    text << value;
    return text.str();
}
