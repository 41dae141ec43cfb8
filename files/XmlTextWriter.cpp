/*
 * Streams a document straight to an OutputStream. The constructor writes the declaration, the DTD
 * line and the root's opening tag, left unclosed. Each child or numberedChild goes through
 * openChild, which closes that tag with '>' before the first child only, then starts a new
 * indented line for a self-closing element. finish closes the root with an end tag, or as an empty
 * element when no child came. writeFile runs all this inside FileReplacer::replace, finishes only
 * when the caller did not abandon, and returns the abandonment so that a given-up document never
 * replaces its target.
 */
#include "files/XmlTextWriter.h"

#include "files/StrictXmlReader.h"
#include "io/FileReplacer.h"

#include <charconv>
#include <cstring>

namespace
{
const char* const newLine = "\r\n";
constexpr int lineWrapLength = 60;

// The characters the framework writes as they are; every other one is
// escaped.
bool isPlain (juce::juce_wchar c)
{
    // strchr also matches the terminating zero, hence c != 0; c < 128 keeps the cast to int, which
    // strchr narrows to char, from matching a wide character by its low byte.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int)c) != nullptr && c != 0);
}

// Written for a character of a note that XML 1.0 cannot carry, so that
// every reader takes the file.
constexpr juce::juce_wchar replacementCharacter = 0xfffd;

void writeInt (juce::OutputStream& out, juce::int64 value)
{
    char digits[24];
    // Twenty-four bytes hold any int64 with its sign, so to_chars cannot run out of room and its
    // ptr marks the end of the digits.
    const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
    out.write (digits, (size_t)(end - digits));
}
} // namespace

XmlTextWriter::XmlTextWriter (juce::OutputStream& o, const juce::String& rootTag) : out (o), root (rootTag)
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << newLine << newLine;
    out << " " << newLine;
    out << "<" << root;
}

void XmlTextWriter::openChild()
{
    if (! hasChildren)
        out.writeByte ('>');

    hasChildren = true;
    out << newLine << "  <";
}

void XmlTextWriter::escaped (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();

        if (isPlain (c))
        {
            out.writeByte ((char)c);
            continue;
        }

        switch (c)
        {
        case '&':
            out << "&amp;";
            break;
        case '"':
            out << "&quot;";
            break;
        case '>':
            out << "&gt;";
            break;
        case '<':
            out << "&lt;";
            break;
        default:
            out << "&#";
            // Any other character becomes a decimal reference: a tab gives "&#9;", and U+0001
            // gives "&#65533;".
            writeInt (out, (juce::int64) (StrictXmlReader::isXmlChar ((juce::uint32)c) ? c : replacementCharacter));
            out.writeByte (';');
            break;
        }
    }
}

void XmlTextWriter::child (const XmlChildList::Child& c)
{
    openChild();
    out << c.tag;

    // Attributes wrap onto a new line, under the first one, once the line
    // has grown past the width.
    const auto indent = (size_t)(2 + c.tag.length() + 1);
    juce::int64 lineLength = 0;

    for (const auto& [name, value] : c.attributes)
    {
        // The width is checked before each attribute, so the attribute that crosses 60 stays on
        // its line and only the next one wraps; the count covers attributes alone, not the indent
        // or the tag.
        if (lineLength > lineWrapLength)
        {
            out << newLine;
            out.writeRepeatedByte (' ', indent);
            lineLength = 0;
        }

        // Taken from the stream's position, so the extra bytes of escaping count towards the
        // width.
        const auto start = out.getPosition();
        out.writeByte (' ');
        out << name;
        out.write ("=\"", 2);
        escaped (value);
        out.writeByte ('"');
        lineLength += out.getPosition() - start;
    }

    out.write ("/>", 2);
}

void XmlTextWriter::children (const XmlChildList& list)
{
    for (const auto& c : list.children)
        child (c);
}

void XmlTextWriter::numberedChild (const juce::String& tagPrefix, int index, const juce::String& attribute,
                                   juce::int32 value)
{
    openChild();
    out << tagPrefix;
    writeInt (out, index);
    out.writeByte (' ');
    out << attribute;
    out.write ("=\"", 2);
    writeInt (out, value);
    out.write ("\"/>", 3);
}

void XmlTextWriter::finish()
{
    if (hasChildren)
        out << newLine << "</" << root << ">";
    else
        out.write ("/>", 2);

    out << newLine;
}

void XmlTextWriter::abandon (const juce::String& reason)
{
    abandoned = juce::Result::fail (reason);
}

juce::Result XmlTextWriter::writeFile (const juce::File& target, const juce::String& rootTag,
                                       const std::function<void (XmlTextWriter&)>& writeChildren)
{
    return FileReplacer::replace (target,
                                  [&] (juce::OutputStream& stream)
                                  {
                                      XmlTextWriter writer (stream, rootTag);
                                      writeChildren (writer);

                                      // An abandoned document is left without its closing tag; the
                                      // failed result then keeps FileReplacer from committing it.
                                      if (writer.abandoned.wasOk())
                                          writer.finish();

                                      return writer.abandoned;
                                  });
}
