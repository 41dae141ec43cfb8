#pragma once

#include "files/XmlChildList.h"

#include <juce_core/juce_core.h>

#include <functional>

// Writes a document of one root element whose children carry attributes
// only, as a stream, in linear time: byte for byte what the framework's
// XmlElement::writeTo gives with the DTD " ", encoding "UTF-8" and line
// width 60 (declaration, CRLF line ends, two-blank indentation, the same
// escaping), except that a character XML 1.0 cannot carry (a control
// character but tab, LF and CR, U+FFFE, U+FFFF, a lone surrogate), which
// the framework writes as a reference no XML reader takes, is written as
// U+FFFD. Building a large document as XmlElements instead takes
// seconds: every tag name goes into a global sorted pool and every append
// walks the child list.
class XmlTextWriter
{
public:
    // Writes the declaration, the DTD line and the opening of the root.
    XmlTextWriter (juce::OutputStream& out, const juce::String& rootTag);

    void child (const XmlChildList::Child& c);
    void children (const XmlChildList& list);

    // A child whose tag is `tagPrefix` followed by `index` in decimal, with
    // one int attribute: the form of the cache files' words.
    void numberedChild (const juce::String& tagPrefix, int index, const juce::String& attribute, juce::int32 value);

    // Closes the root; nothing may be written after it.
    void finish();

    // Gives the document up: writeFile leaves its target as it was and
    // fails with `reason`. Nothing should be written after it.
    void abandon (const juce::String& reason);

    // Writes the document into `target` through a hidden new file beside it
    // that replaces the target only once everything is on disk, so a
    // failure or a crash never leaves a half-written file; where the folder
    // refuses that, the target is written in place (see FileReplacer: a link
    // is followed, mode, owner and group are kept). The result names the
    // reason of a failure.
    static juce::Result writeFile (const juce::File& target, const juce::String& rootTag,
                                   const std::function<void (XmlTextWriter&)>& writeChildren);

private:
    void openChild();
    void escaped (const juce::String& text);

    juce::OutputStream& out;
    juce::String root;
    bool hasChildren = false;
    juce::Result abandoned = juce::Result::ok();
};
