/*
 * Tests StrictXmlReader from four sides, using two helpers to build inputs and pull out results.
 * First, a table of inputs checks that refusal() gives a reason exactly for the inputs marked
 * refused. Next, the element stream from read() and the exact wording of each refusal are checked.
 * Then attribute values are checked against XML's blank handling. Last, code points at each UTF-8
 * length boundary must round-trip through XmlTextWriter and come back unchanged when written
 * literally.
 */
#include "files/StrictXmlReader.h"
#include "files/XmlTextWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace
{
// Builds `depth` opening `<a>` tags followed by as many closing ones, so nested (2) is
// "<a><a></a></a>" with depth 2 at its innermost element; depth 0 gives an empty string.
juce::String nested (int depth)
{
    juce::String text;

    for (int i = 0; i < depth; ++i)
        text << "<a>";

    for (int i = 0; i < depth; ++i)
        text << "</a>";

    return text;
}

// The value of attribute `a` of the first element with attributes in
// `document` as the reader gives it, or "refused: " and the reason.
std::string firstValue (const std::string& document)
{
    // An optional rather than a plain string, so the first element with attributes is kept even
    // when its `a` value is empty.
    std::optional<std::string> value;
    const auto error = StrictXmlReader::read (document.data(), document.size(),
                                              [&value] (const StrictXmlReader::Element& e)
                                              {
                                                  // Only the first element that has any attribute
                                                  // counts; later elements are ignored even when they
                                                  // also carry `a`.
                                                  if (! value.has_value() && e.numAttributes() > 0)
                                                      value = std::string (e.attribute ("a"));
                                              });
    // An empty error means the read succeeded; if no element had attributes the result is "". A
    // refused empty document, for example, gives "refused: it is empty".
    return error.isEmpty() ? value.value_or ("") : "refused: " + error.toStdString();
}
} // namespace

TEST (StrictXmlReader, RefusesWhatCrashesTheParserAndPassesWhatWeWrite)
{
    struct Case
    {
        const char* name;
        juce::String text;
        bool refused;
    };

    // The "deep nesting" and "nesting at the limit" cases bracket maxDepth: one level over is
    // refused, exactly maxDepth passes. The attribute case only reaches maxDepth + 1 open elements
    // if the "/>" inside quotes is not taken as the end of a self-closing tag.
    const Case cases[] = {
        {"recursive entity", "<!DOCTYPE r [<!ENTITY a \"x&a;x\">]><r x=\"&a;\"/>", true},
        {"doctype after a comment", "<!-- c --><!DOCTYPE r><r/>", true},
        {"entity declaration alone", "<r><!ENTITY a \"b\"></r>", true},
        {"deep nesting", nested (StrictXmlReader::maxDepth + 1), true},
        {"deep nesting hidden in attribute text",
         []
         {
             juce::String t;
             // Runs maxDepth + 1 times, since i goes from 0 to maxDepth inclusive.
             for (int i = 0; i <= StrictXmlReader::maxDepth; ++i)
                 t << "<a x=\"/>\">";
             return t;
         }(),
         true},
        {"processing instruction before text inside an element", "<r>((<?x?>\r\n\rrcl\r\n", true},
        {"deep nesting behind a slash inside a tag", "<r><a/ x=\"" + nested (StrictXmlReader::maxDepth + 1), true},
        {"unterminated closing tag", "<r><a/></r", true},
        {"closing tag of another element", "<r><a></b></r>", true},
        {"markup after the root", "<r/><s/>", true},
        {"unquoted attribute", "<r a=1/>", true},
        {"nesting at the limit", nested (StrictXmlReader::maxDepth), false},
        {"our own form",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n<circles>\r\n  <p1 p1x=\"5\" "
         "p1y=\"3\"/>\r\n</circles>\r\n",
         false},
        {"comment and cdata with markup", "<r><!-- <!DOCTYPE --><![CDATA[<!ENTITY]]></r>", false},
        {"many siblings", "<r>" + juce::String::repeatedString ("<a/>", 1000) + "</r>", false},
        {"quote holding a bracket", "<r a='>'><b/></r>", false},
    };

    // refusal() answers with a non-empty reason when it refuses and an empty string when it
    // accepts.
    for (const auto& c : cases)
        EXPECT_EQ (StrictXmlReader::refusal (c.text).isNotEmpty(), c.refused) << c.name;
}

TEST (StrictXmlReader, ReadsOrSaysWhy)
{
    // Each element's name, depth and one attribute, as the stream gives them.
    const auto elements = [] (const juce::String& text, juce::String& error)
    {
        juce::StringArray seen;
        // Each seen line is "name depth value"; a missing `a` gives an empty value, hence the
        // trailing space in "circles 0 ". The root is at depth 0.
        error = StrictXmlReader::read (text.toRawUTF8(), text.getNumBytesAsUTF8(),
                                       [&seen] (const StrictXmlReader::Element& e)
                                       {
                                           const auto a = e.attribute ("a");
                                           seen.add (juce::String (std::string (e.name())) + " " +
                                                     juce::String (e.depth()) + " " +
                                                     juce::String::fromUTF8 (a.data(), (int)a.size()));
                                       });
        return seen;
    };

    // Reused by every call below, which overwrites it each time.
    juce::String error;

    // A mark of byte order, the declaration, references, text, comments and CDATA.
    EXPECT_EQ (elements (juce::String::fromUTF8 ("\xef\xbb\xbf<?xml version=\"1.0\"?>\n<circles><p1 b=\"x\" a=\"7\"/>"
                                                 "<!-- c --><q><r a='&lt;&#233;&#x1F600;&amp;'/></q>text &gt;"
                                                 "<![CDATA[<a>]]></circles>"),
                         error),
               (juce::StringArray{"circles 0 ", "p1 1 7", "q 1 ",
                                  "r 2 " + juce::String::fromUTF8 ("<\xc3\xa9\xf0\x9f\x98\x80&")}));
    // Besides the element list, success must leave the error empty; the BOM, declaration, comment
    // and CDATA produce no elements of their own.
    EXPECT_TRUE (error.isEmpty()) << error;

    // The element list is ignored here; only the reason is checked, by prefix, because it ends
    // with a byte position.
    elements ("not xml at all", error);
    EXPECT_TRUE (error.startsWith ("it is not well-formed XML")) << error;

    elements ("<!DOCTYPE r [<!ENTITY a \"x&a;x\">]><r x=\"&a;\"/>", error);
    EXPECT_EQ (error, "it declares a document type or entities");

    // A missing file is reported by readFile itself, with an empty callback.
    EXPECT_EQ (StrictXmlReader::readFile (juce::File ("/nonexistent/for/sure.curve"), 100, {}),
               "The file doesn't exist");
}

TEST (StrictXmlReader, NamesEachRefusal)
{
    // Each input is paired with its exact message. Byte positions count from 0, so "&foo;" after
    // "<r>" is at byte 3. The NUL case is built with an explicit length of 8, so the NUL byte
    // stays inside the string.
    const std::pair<std::string, const char*> cases[] = {
        {"<!DOCTYPE r><r/>", "it declares a document type or entities"},
        {"<!DOCTYPE r [<!ENTITY a \"b\">]><r>&a;</r>", "it declares a document type or entities"},
        {"<?xml version=\"1.0\"?><?pi x?><r/>", "it holds a processing instruction"},
        {"<r><?pi x?></r>", "it holds a processing instruction"},
        {"<r/><?pi x?>", "it holds a processing instruction"},
        {nested (StrictXmlReader::maxDepth + 1).toStdString(), "its elements are nested more than 64 deep"},
        {"<r>&foo;</r>", "it is not well-formed XML (at byte 3)"},
        {"<r a=\"&#0;\"/>", "it is not well-formed XML (at byte 5)"},
        {"<r a=\"&#xD800;\"/>", "it is not well-formed XML (at byte 5)"},
        {"<r a=\"&amp\"/>", "it is not well-formed XML (at byte 5)"},
        {"<r>\n<a></b></r>", "it is not well-formed XML (at byte 10)"},
        {"<r><!-- open</r>", "it is not well-formed XML (at byte 7)"},
        {std::string ("<r>\0</r>", 8), "it is not well-formed XML (at byte 3)"},
        {"<r>\xff\xfe</r>", "it is not UTF-8 text"},
        {"", "it is empty"},
    };

    // The callback is empty; read() still checks the whole text and returns the reason.
    for (const auto& [text, why] : cases)
        EXPECT_EQ (StrictXmlReader::read (text.data(), text.size(), {}), why) << text;
}

// Literal tabs and line ends in a value become single spaces, with "\r\n" counting as one. The
// same characters given as references are kept, as are leading zeros in a hex reference. Control
// characters and U+FFFE/U+FFFF given as references are accepted, while &#0; is refused.
TEST (StrictXmlReader, ReadsAValueAsXmlDoesAndTakesTheControlsEarlierReleasesWrote)
{
    const std::pair<std::string, std::string> cases[] = {
        // A literal tab or line end is a blank; as a reference it stays.
        {"x\ty", "x y"},
        {"x\ny", "x y"},
        {"x\ry", "x y"},
        {"x\r\ny", "x y"},
        {"&#9;&#10;&#13;", "\t\n\r"},
        {"&#13;\n", "\r "},
        {"&#x000000000041;", "A"},
        // The framework's writer wrote a note's control characters so.
        {"bell&#7;", "bell\x07"},
        {"&#1;&#31;", "\x01\x1f"},
        {"&#65534;&#xFFFF;", "\xef\xbf\xbe\xef\xbf\xbf"},
        {"&#0;", "refused: it is not well-formed XML (at byte 5)"},
    };

    // Each value is wrapped as the only attribute of a self-closing root.
    for (const auto& [written, read] : cases)
        EXPECT_EQ (firstValue ("<r a=\"" + written + "\"/>"), read) << written;
}

TEST (StrictXmlReader, BoundaryCodePointsComeBackAsWritten)
{
    const std::pair<juce::juce_wchar, std::string> cases[] = {
        {0x7f, "\x7f"},
        {0x80, "\xc2\x80"},
        {0x7ff, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0xfffd, "\xef\xbf\xbd"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0xf4240, "\xf3\xb4\x89\x80"},
        {0x10ffff, "\xf4\x8f\xbf\xbf"},
    };

    for (const auto& [c, utf8] : cases)
    {
        // Saved by our writer (as a reference), read back.
        juce::MemoryOutputStream out;
        // The writer stores each boundary character and the reader must hand back the same code
        // point as UTF-8, here between parentheses so that stray bytes at either end would show.
        XmlTextWriter writer (out, "r");
        writer.child ({"c", {{"a", "(" + juce::String::charToString (c) + ")"}}});
        writer.finish();
        const auto saved = out.toString().toStdString();
        EXPECT_EQ (firstValue (saved), "(" + utf8 + ")") << std::hex << c << "\n" << saved;

        // Written as it is, by another tool.
        EXPECT_EQ (firstValue ("<r a=\"(" + utf8 + ")\"/>"), "(" + utf8 + ")") << std::hex << c;
    }

    // References by hand, in either case of hex.
    EXPECT_EQ (firstValue ("<r a=\"&#xe9;&#xE9;\"/>"), "\xc3\xa9\xc3\xa9");

    // One step past each boundary: the longer form of the code point below
    // it, and the first beyond what XML carries.
    for (const std::string past : {"\xc1\xbf", "\xe0\x9f\xbf", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80"})
        EXPECT_EQ (firstValue ("<r a=\"" + past + "\"/>"), "refused: it is not UTF-8 text") << past;

    // Byte 6 is the first byte of the literal U+FFFE; as a literal it is refused, though the
    // &#65534; reference in the earlier value test is read.
    EXPECT_EQ (firstValue ("<r a=\"\xef\xbf\xbe\"/>"), "refused: it is not well-formed XML (at byte 6)");
    // One above U+10FFFF is refused as a reference, at the opening quote of the value (byte 5).
    EXPECT_EQ (firstValue ("<r a=\"&#x110000;\"/>"), "refused: it is not well-formed XML (at byte 5)");
}
