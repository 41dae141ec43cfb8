// The file reader against libxml2 (xmllint, run as a child process on
// temporary files): the loaders' fuzz corpus and a table of documents, those
// our writer and the framework's writer give, what other tools make of them,
// and the faults a reader must refuse. Where both accept, both must read the
// same elements (name, depth, attributes as XML reads them); every other
// outcome must be the one the table names: a leniency or a refusal that the
// reader's header lists. Set XML_AGAINST_XMLLINT_TABLE=1 to print every case.

#include "files/CurveFile.h"
#include "files/StrictXmlReader.h"
#include "files/XmlTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
// What a case should give: both readers agree (both read it alike or both
// refuse it); the reader takes what xmllint refuses (a listed leniency); or
// the reader refuses well-formed XML the application never writes.
enum class Outcome
{
    agree,
    lenient,
    stricter
};

// reason stays empty for agreeing cases. For a stricter case it must equal the reader's error text
// word for word, and for both kinds it is the key the summary counts under.
struct Case
{
    std::string name;
    std::string bytes;
    Outcome expected = Outcome::agree;
    std::string reason = {};
};

// One element as read: depth, name and its attributes sorted by name.
using Reading = std::vector<std::string>;

// Sorting lets the two readers list attributes in any order and still compare equal, and the
// brackets make an empty value visible. Example: depth 1, p1 with p1y=112 and p1x=5 gives "1 p1
// p1x=[5] p1y=[112]".
std::string elementLine (int depth, std::string_view name, std::vector<std::pair<std::string, std::string>> attributes)
{
    std::sort (attributes.begin(), attributes.end());
    auto line = std::to_string (depth) + " " + std::string (name);

    for (const auto& [n, v] : attributes)
        line += " " + n + "=[" + v + "]";

    return line;
}

// Elements reach the callback as they are read, so a refused document may already have filled part
// of reading. Any non-empty error discards it and returns nullopt.
std::optional<Reading> strictReading (const std::string& bytes, juce::String& error)
{
    Reading reading;
    error = StrictXmlReader::read (bytes.data(), bytes.size(),
                                   [&reading] (const StrictXmlReader::Element& e)
                                   {
                                       std::vector<std::pair<std::string, std::string>> attributes;

                                       for (std::size_t i = 0; i < e.numAttributes(); ++i)
                                           attributes.emplace_back (e.attributeName (i), e.attributeValue (i));

                                       reading.push_back (elementLine (e.depth(), e.name(), attributes));
                                   });

    if (error.isNotEmpty())
        return std::nullopt;

    return reading;
}

// xmllint's exit code and what it wrote to its standard output.
std::pair<int, std::string> xmllint (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command{"xmllint"};
    command.addArray (arguments);

    // A failure to start gives exit code -1, which the main test counts as xmllint refusing the
    // case.
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {-1, {}};

    juce::MemoryOutputStream out;

    for (char buffer[4096];;)
    {
        // Output is drained until the pipe gives nothing more, before waiting on the process, so a
        // long canonical form is read in full.
        const auto n = process.readProcessOutput (buffer, sizeof (buffer));

        if (n <= 0)
            break;

        out.write (buffer, (size_t)n);
    }

    // The exit code is known only once the process has ended.
    process.waitForProcessToFinish (60000);
    // The exit code is read only after waitForProcessToFinish has returned, with its 60-second
    // limit.
    return {(int)process.getExitCode(), out.toString().toStdString()};
}

// The elements of xmllint's canonical form: double-quoted attributes whose
// only references are &amp; &lt; &gt; &quot; &#x9; &#xA; &#xD;, no
// declaration, no empty-element tags.
Reading canonicalReading (const std::string& text)
{
    static const std::pair<std::string, char> references[] = {{"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},
                                                              {"&quot;", '"'}, {"&#x9;", '\t'}, {"&#xA;", '\n'},
                                                              {"&#xD;", '\r'}};
    Reading reading;
    int depth = 0;

    // Only markup is visited: text is skipped by jumping to the next '<', which is safe because
    // canonical text writes '<' as &lt; and has no CDATA sections.
    for (std::size_t at = text.find ('<'); at != std::string::npos; at = text.find ('<', at))
    {
        if (text.compare (at, 4, "<!--") == 0)
        {
            // Comments and processing instructions are stepped over and add no element.
            at = text.find ("-->", at) + 3;
            continue;
        }

        if (text.compare (at, 2, "<?") == 0)
        {
            at = text.find ("?>", at) + 2;
            continue;
        }

        if (text.compare (at, 2, "</") == 0)
        {
            // Canonical form writes a closing tag for every element, even an empty one, so this
            // decrement always matches the increment below.
            --depth;
            at = text.find ('>', at) + 1;
            continue;
        }

        // A name ends at the first blank or '>', since canonical tags have no other blanks and no
        // '/'.
        const auto nameEnd = text.find_first_of (" >", at);
        const auto name = text.substr (at + 1, nameEnd - at - 1);
        std::vector<std::pair<std::string, std::string>> attributes;
        at = nameEnd;

        // Each attribute begins with one blank; after the last one, at points at '>' and the loop
        // ends.
        while (text[at] == ' ')
        {
            const auto equals = text.find ("=\"", at);
            // The value runs to the next '"', because canonical form writes a '"' inside a value
            // as &quot;.
            const auto close = text.find ('"', equals + 2);
            std::string value;

            for (auto i = equals + 2; i < close;)
            {
                const auto r =
                    std::find_if (std::begin (references), std::end (references),
                                  [&] (const auto& ref) { return text.compare (i, ref.first.size(), ref.first) == 0; });

                // Only the seven canonical references are decoded; any other '&' sequence is
                // copied as it stands. Example: x&amp;y reads as x&y.
                if (text[i] == '&' && r != std::end (references))
                {
                    value += r->second;
                    i += r->first.size();
                }
                else
                {
                    value += text[i++];
                }
            }

            attributes.emplace_back (text.substr (at + 1, equals - at - 1), value);
            at = close + 1;
        }

        reading.push_back (elementLine (depth++, name, attributes));
        // Skips the '>' of the opening tag. Example: <r a="1"><b></b></r> gives "0 r a=[1]" and "1
        // b".
        ++at;
    }

    return reading;
}

std::string bytesOf (const juce::MemoryBlock& block)
{
    // Copies the block byte for byte, NULs included, so binary cases such as the UTF-16 ones reach
    // both readers unchanged.
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

std::string ourWriter (const juce::String& root, const XmlChildList& children)
{
    juce::MemoryOutputStream out;
    // finish closes the root after the children, so the bytes returned form a whole document.
    XmlTextWriter writer (out, root);
    writer.children (children);
    writer.finish();
    return bytesOf (out.getMemoryBlock());
}

// As earlier releases saved: the framework's writer, in the files' format.
std::string frameworkWriter (const juce::XmlElement& root)
{
    juce::XmlElement::TextFormat format;
    format.dtd = " ";
    format.customEncoding = "UTF-8";
    // With a 60-character wrap, long attribute lists are split across lines; the wrapped case
    // below relies on this.
    format.lineWrapLength = 60;
    return root.toString (format).toStdString();
}

juce::XmlElement noteDocument (const juce::String& note)
{
    juce::XmlElement root ("allValue");
    root.createNewChildElement ("sampleClock")->setAttribute ("sampleClock", "48 kHz");
    root.createNewChildElement ("textNote")->setAttribute ("textNote", note);
    return root;
}

// It mixes characters that need escaping in XML, both quote kinds, CR LF, LF, a tab and multi-byte
// UTF-8.
const juce::String awkwardNote = juce::CharPointer_UTF8 (
    "front & <rear> \"q\" 'r'\r\nline two\n\ttab \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 ;:=?!$#@[]/|*%~{}\\");

// A note holding control characters, as a paste can put them there.
const juce::String controlNote = juce::String ("bell") + juce::String::charToString (7) + "esc" +
                                 juce::String::charToString (27) + "unit" + juce::String::charToString (31) + "ff" +
                                 juce::String::charToString (0xffff);

// A few settings in the parameter file's shape, with the note as the only variable text; each add
// returns the list, so the calls chain.
XmlChildList parameterSettings (const juce::String& note)
{
    XmlChildList list;
    list.add ("circle0", "x", "294", "y", "106").add ("p1", "p1x", "5", "p1y", "112");
    list.add ("micGain", "ml", XmlChildList::doubleText (190.5)).add ("sampleClock", "sampleClock", "48 kHz");
    list.add ("textNote", "textNote", note).add ("maxNum", "maxNum", "1");
    return list;
}

// Builds depth opening tags and then as many closing ones: nested (2) is "<a><a></a></a>".
std::string nested (int depth)
{
    std::string text;

    for (int i = 0; i < depth; ++i)
        text += "<a>";

    for (int i = 0; i < depth; ++i)
        text += "</a>";

    return text;
}

std::vector<Case> tableCases()
{
    // Leniency cases share one reason, which is used only as the summary key, since the reader
    // gives no error when it accepts.
    const auto lenient = [] (std::string name, std::string bytes)
    {
        return Case{std::move (name), std::move (bytes), Outcome::lenient,
                    "a reference to a character XML cannot carry in an attribute: earlier releases wrote it"};
    };
    const auto stricter = [] (std::string name, std::string bytes, std::string reason) {
        return Case{std::move (name), std::move (bytes), Outcome::stricter, std::move (reason)};
    };

    // A curve with two handle corners, two end points and both positions, written by our writer
    // into the first case.
    CurveFile::Contents curve;
    curve.handleCorners = {{294, 106}, {494, 50}};
    curve.startPoint = {5, 112};
    curve.endPoint = {688, 112};
    curve.currentPos = 100;
    curve.currentPosH = 600;

    const auto ourCurve = ourWriter ("circles", curve.children());
    const auto ourParameters = ourWriter ("allValue", parameterSettings (awkwardNote));

    juce::XmlElement wrapped ("allValue");
    // The long value is 70 characters, already past the 60-character wrap before b and c are
    // added.
    wrapped.createNewChildElement ("long")->setAttribute ("a", juce::String::repeatedString ("abcdefghij", 7));
    wrapped.getChildElement (0)->setAttribute ("b", "2");
    wrapped.getChildElement (0)->setAttribute ("c", "3");

    juce::XmlElement withText ("r");
    withText.addTextElement ("text with a line\nand <markup> & more");
    withText.createNewChildElement ("a")->setAttribute ("b", "1");

    juce::XmlElement textWithControl ("r");
    textWithControl.addTextElement ("bell" + juce::String::charToString (7));

    std::vector<Case> cases = {
        // What the application writes, now and in earlier releases.
        {"our curve file", ourCurve},
        {"our parameter settings, note with markup, line ends and emoji", ourParameters},
        {"our parameter settings, note with control characters",
         ourWriter ("allValue", parameterSettings (controlNote))},
        {"our writer, no children", ourWriter ("circles", {})},
        {"framework writer, a note with markup, line ends and emoji", frameworkWriter (noteDocument (awkwardNote))},
        lenient ("framework writer, a note with control characters", frameworkWriter (noteDocument (controlNote))),
        {"framework writer, attributes that wrap", frameworkWriter (wrapped)},
        {"framework toString with its defaults", noteDocument (awkwardNote).toString().toStdString()},
        {"framework writer, text and a child", withText.toString().toStdString()},
        {"framework writer, text with a control character", textWithControl.toString().toStdString()},

        // What other tools write.
        {"single quotes", "<circles><p1 p1x='5' p1y='112'/></circles>"},
        {"blanks around '='", "<circles><p1 p1x = \"5\"\tp1y\n=\n'112' /></circles>"},
        {"comments everywhere", "<!-- a --><circles><!-- b --><p1 p1y=\"1\"/><!---->\n</circles><!-- c -->\n"},
        {"CDATA", "<r><![CDATA[<a b=\"1\">&amp;]]]]><![CDATA[>]]><b/></r>"},
        {"a mark of byte order", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\"/>"},
        {"standalone", "<?xml version='1.0' encoding='utf-8' standalone='yes' ?><r/>"},
        {"standalone no, no encoding", "<?xml version=\"1.0\" standalone=\"no\"?>\n<r/>"},
        {"LF line ends and tab indents", "<?xml version=\"1.0\"?>\n<r>\n\t<a b=\"1\"/>\n\t<c></c>\n</r>\n"},
        {"closing tag with blanks", "<r><a></a  ></r\n>"},
        {"raw UTF-8 in values and text",
         "<r a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbd\xf4\x8f\xbf\xbf\x7f\xc2\x80\">\xc3\xa9 text</r>"},
        {"named references", "<r a=\"&lt;&gt;&amp;&quot;&apos;\" b='\"' c=\"'\">&lt;&amp;&gt;</r>"},
        {"character references, either case of hex", "<r a=\"&#xe9;&#xE9;&#233;&#x1F600;&#65533;&#x10FFFF;\"/>"},
        {"a character reference with many leading zeros", "<r a=\"&#x000000000041;&#0000000000066;\"/>"},
        {"'>' in values and text", "<r a=\">\">a > b ]] ]></r>"},
        {"literal tab, CR, LF and CR LF in a value", "<r a=\"x\ty\rz\nw\r\nv\"/>"},
        {"tab, CR and LF as references in a value", "<r a=\"x&#9;y&#13;z&#10;w&#13;&#10;v&#13;\n\"/>"},
        {"empty values", "<r a=\"\" b=''/>"},
        {"names with '_', ':', '-', '.' and digits", "<_r x:y=\"1\"><a-b.c_9 d.e-f=\"2\"/></_r>"},
        {"many attributes",
         []
         {
             std::string t = "<r";
             for (int i = 0; i < 40; ++i)
                 t += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
             return t + "/>";
         }()},
        {"nesting at the limit", nested (StrictXmlReader::maxDepth)},

        // Not well-formed: both refuse.
        {"duplicate attributes", "<r a=\"1\" b=\"2\" a=\"3\"/>"},
        {"duplicate among many attributes",
         []
         {
             std::string t = "<r";
             for (int i = 0; i < 40; ++i)
                 t += " a" + std::to_string (i % 39) + "=\"1\"";
             return t + "/>";
         }()},
        {"element name beginning with a digit", "<1r/>"},
        {"element name beginning with '-'", "<r><-a/></r>"},
        {"element name beginning with '.'", "<r><.a/></r>"},
        {"attribute name beginning with a digit", "<r 1a=\"1\"/>"},
        {"attribute name beginning with '-'", "<r -a=\"1\"/>"},
        {"'--' inside a comment", "<r><!-- a -- b --></r>"},
        {"a comment ending in '--->'", "<r><!-- a ---></r>"},
        {"']]>' in text", "<r>a ]]> b</r>"},
        {"'<' in a value", "<r a=\"<\"/>"},
        {"'<' in a single-quoted value", "<r a='x<y'/>"},
        {"a raw control character in a value", "<r a=\"bell\x07\"/>"},
        {"a raw control character in text", "<r>\x01</r>"},
        {"a raw control character in a comment", "<r><!-- \x1f --></r>"},
        {"a raw control character in CDATA", "<r><![CDATA[\x0b]]></r>"},
        {"a raw NUL", std::string ("<r>\0</r>", 8)},
        {"&#1; in text", "<r>&#1;</r>"},
        {"&#31; in text", "<r>&#31;</r>"},
        {"&#0; in a value", "<r a=\"&#0;\"/>"},
        {"a surrogate by reference", "<r a=\"&#xD800;\"/>"},
        {"a low surrogate by reference", "<r a=\"&#57343;\"/>"},
        {"a reference past U+10FFFF", "<r a=\"&#x110000;\"/>"},
        {"a reference far past U+10FFFF", "<r a=\"&#99999999999999999999;\"/>"},
        {"a reference with 'X'", "<r a=\"&#X41;\"/>"},
        {"a reference without digits", "<r a=\"&#;\"/>"},
        {"a hex reference without digits", "<r a=\"&#x;\"/>"},
        {"a reference without ';'", "<r a=\"&amp\"/>"},
        {"an undeclared entity", "<r>&foo;</r>"},
        {"a bare '&'", "<r a=\"a & b\"/>"},
        {"U+FFFE raw", "<r a=\"\xef\xbf\xbe\"/>"},
        {"U+FFFF raw", "<r>\xef\xbf\xbf</r>"},
        {"overlong '.' (C0 AE)", "<r a=\"\xc0\xae\"/>"},
        {"overlong U+007F (C1 BF)", "<r a=\"\xc1\xbf\"/>"},
        {"overlong U+07FF (E0 9F BF)", "<r a=\"\xe0\x9f\xbf\"/>"},
        {"overlong U+FFFF (F0 8F BF BF)", "<r a=\"\xf0\x8f\xbf\xbf\"/>"},
        {"a UTF-8 surrogate (ED A0 80)", "<r a=\"\xed\xa0\x80\"/>"},
        {"a UTF-8 low surrogate (ED BF BF)", "<r>\xed\xbf\xbf</r>"},
        {"UTF-8 past U+10FFFF (F4 90 80 80)", "<r a=\"\xf4\x90\x80\x80\"/>"},
        {"a byte never in UTF-8 (F8)", "<r a=\"\xf8\x88\x80\x80\x80\"/>"},
        {"a byte never in UTF-8 (FE)", "<r>\xfe</r>"},
        {"a lone continuation byte", "<r a=\"\x80\"/>"},
        {"a sequence cut short", "<r a=\"\xe2\x82\"/>"},
        {"a sequence cut by the end", "<r/>\xe2\x82"},
        {"an attribute without a value", "<r a/>"},
        {"an attribute without quotes", "<r a=1/>"},
        {"attributes not set apart", "<r a=\"1\"b=\"2\"/>"},
        {"mismatched quotes", "<r a=\"1'/>"},
        {"an unclosed value", "<r a=\"1/>"},
        {"mismatched closing tag", "<r><a></b></r>"},
        {"unclosed root", "<r><a/>"},
        {"two roots", "<r/><s/>"},
        {"text after the root", "<r/>text"},
        {"text before the root", "text<r/>"},
        {"a blank after '<'", "< r/>"},
        {"empty", ""},
        {"blanks only", " \r\n"},
        {"a declaration only", "<?xml version=\"1.0\"?>"},
        {"a declaration after a blank", " <?xml version=\"1.0\"?><r/>"},
        {"a declaration after a comment", "<!-- c --><?xml version=\"1.0\"?><r/>"},
        {"a declaration inside the root", "<r><?xml version=\"1.0\"?></r>"},
        {"a declaration in capitals", "<?XML version=\"1.0\"?><r/>"},
        {"a declaration without a version", "<?xml encoding=\"UTF-8\"?><r/>"},
        {"a declaration with its settings out of order",
         "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><r/>"},
        {"a declaration with standalone 'maybe'", "<?xml version=\"1.0\" standalone=\"maybe\"?><r/>"},
        {"a declaration without its end", "<?xml version=\"1.0\"<r/>"},
        {"two marks of byte order", "\xef\xbb\xbf\xef\xbb\xbf<r/>"},

        // Well-formed, but never written by the application: refused.
        stricter ("a document type", "<?xml version=\"1.0\"?><!DOCTYPE r><r/>",
                  "it declares a document type or entities"),
        stricter ("an internal subset", "<!DOCTYPE r [<!ATTLIST r a CDATA \"x\">]><r/>",
                  "it declares a document type or entities"),
        stricter ("a processing instruction before the root", "<?style x?><r/>", "it holds a processing instruction"),
        stricter ("a processing instruction inside", "<r><?pi x?></r>", "it holds a processing instruction"),
        stricter ("a processing instruction after the root", "<r/><?pi x?>", "it holds a processing instruction"),
        stricter ("<?xml-stylesheet?> where the declaration stands", "<?xml-stylesheet href=\"a.css\"?><r/>",
                  "it holds a processing instruction"),
        stricter ("version 1.1", "<?xml version=\"1.1\"?><r/>", "it is not XML 1.0"),
        stricter ("UTF-16", std::string ("\xff\xfe<\0r\0/\0>\0", 10), "it is not UTF-8 text"),
        stricter ("encoding ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", "it is not UTF-8 text"),
        stricter ("an element name beyond ASCII", "<\xc3\xa9/>", "it holds a name with a character beyond ASCII"),
        stricter ("an attribute name beyond ASCII", "<r \xc3\xa9=\"1\"/>",
                  "it holds a name with a character beyond ASCII"),
        stricter ("nesting past the limit", nested (StrictXmlReader::maxDepth + 1),
                  "its elements are nested more than 64 deep"),
    };

    // XML 1.0 allows no control character below 0x20 except tab, LF and CR, and neither U+FFFE nor
    // U+FFFF; each such reference must be read by the reader while xmllint refuses it.
    for (const auto c : {1, 8, 11, 12, 14, 27, 31, 0xfffe, 0xffff})
        cases.push_back (
            lenient ("&#" + std::to_string (c) + "; in a value", "<r a=\"x&#" + std::to_string (c) + ";y\"/>"));

    // The same leniency holds inside single quotes and with lower-case hex.
    cases.push_back (lenient ("&#x1f; in a single-quoted value", "<r><a b='&#x1f;'/></r>"));
    return cases;
}

// What other tools make of our files: xmllint's pretty-printed and
// canonical forms.
std::vector<Case> rewrittenCases (const juce::File& folder)
{
    std::vector<Case> cases;
    const auto ours = folder.getChildFile ("ours.parameter");
    // The file is written as text, so its bytes match ourWriter's output; xmllint then rewrites it
    // twice.
    ours.replaceWithText (juce::String::fromUTF8 (ourWriter ("allValue", parameterSettings (awkwardNote)).c_str()));

    for (const auto* option : {"--format", "--c14n"})
    {
        // Both rewrites must succeed; each output then goes through the same comparison as every
        // other case and is expected to agree.
        const auto [status, output] = xmllint ({option, ours.getFullPathName()});
        EXPECT_EQ (status, 0) << option;
        cases.push_back ({"our parameter settings as xmllint " + std::string (option) + " writes them", output});
    }

    return cases;
}

// The loaders' fuzz corpus, with what each file should give.
std::vector<Case> corpusCases()
{
    // The corpus is found relative to this source file, in fuzz/loader-corpus beside the folder
    // holding it.
    const auto corpus =
        juce::File (__FILE__).getParentDirectory().getParentDirectory().getChildFile ("fuzz/loader-corpus");
    const std::map<juce::String, std::pair<Outcome, std::string>> expected = {
        {"pi-in-prolog.curve", {Outcome::stricter, "it holds a processing instruction"}},
        {"note-controls.parameter",
         {Outcome::lenient, "a reference to a character XML cannot carry in an attribute: earlier releases wrote it"}},
    };

    std::vector<Case> cases;
    auto files = corpus.findChildFiles (juce::File::findFiles, false);
    // Sorting keeps the order of cases the same from run to run, and the check after it fails if
    // the folder is missing or empty.
    files.sort();
    EXPECT_GT (files.size(), 0) << corpus.getFullPathName();

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        Case c{"corpus " + file.getFileName().toStdString(), bytesOf (bytes)};

        // Only files named in the map expect something other than agreement; the rest must agree.
        if (const auto e = expected.find (file.getFileName()); e != expected.end())
            std::tie (c.expected, c.reason) = e->second;

        cases.push_back (c);
    }

    return cases;
}

const char* describe (Outcome o)
{
    // These words are compared in the check below, so a failure shows a word rather than a number,
    // and the printed table uses them too.
    return o == Outcome::agree ? "agree" : o == Outcome::lenient ? "leniency" : "stricter";
}
} // namespace

TEST (StrictXmlReaderAgainstXmllint, AgreesExceptWhereItsHeaderSaysWhy)
{
    // createTempFile gives an unused path, which is then made into the working folder for every
    // xmllint run.
    const auto folder = juce::File::createTempFile ("against_xmllint");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("case.xml");

    auto cases = tableCases();
    const auto table = cases.size();

    for (auto& c : rewrittenCases (folder))
        cases.push_back (std::move (c));

    const auto rewritten = cases.size() - table;
    const auto corpus = corpusCases();
    cases.insert (cases.end(), corpus.begin(), corpus.end());

    const bool printAll = std::getenv ("XML_AGAINST_XMLLINT_TABLE") != nullptr;
    int bothRead = 0, bothRefuse = 0;
    std::map<std::string, int> lenient, stricter;

    for (const auto& c : cases)
    {
        // xmllint reads from a file, so each case overwrites case.xml before both readers see it.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size())) << c.name;

        juce::String error;
        const auto ours = strictReading (c.bytes, error);
        // --noout only checks the document, and exit code 0 means it is well-formed.
        const auto lintAccepts = xmllint ({"--noout", file.getFullPathName()}).first == 0;

        // Same verdict is agreement; only the reader accepting is a leniency; only xmllint
        // accepting is stricter.
        const auto outcome = ours.has_value() == lintAccepts ? Outcome::agree
                             : ours.has_value()              ? Outcome::lenient
                                                             : Outcome::stricter;

        EXPECT_EQ (describe (outcome), std::string (describe (c.expected)))
            << c.name << ": StrictXmlReader " << (ours.has_value() ? "reads it" : "refuses it: " + error.toStdString())
            << ", xmllint " << (lintAccepts ? "reads it" : "refuses it");

        // The reason is checked only when both the case and the outcome say stricter, so a refusal
        // can only pass for the cause the table gives.
        if (outcome == Outcome::stricter && c.expected == Outcome::stricter)
        {
            EXPECT_EQ (error.toStdString(), c.reason) << c.name;
        }

        if (outcome == Outcome::agree && ours.has_value())
        {
            // When both read, xmllint's canonical form gives names, depths and attribute values
            // with references already decoded. The reader's elements must match them line for
            // line.
            const auto [status, canonical] = xmllint ({"--c14n", file.getFullPathName()});
            EXPECT_EQ (status, 0) << c.name;
            EXPECT_EQ (*ours, canonicalReading (canonical)) << c.name;
            ++bothRead;
        }
        else if (outcome == Outcome::agree)
        {
            ++bothRefuse;
        }
        else
        {
            // Unexpected or listed outcomes are counted by reason, falling back to the reader's
            // error when the case gives none.
            ++(outcome == Outcome::lenient ? lenient : stricter)[c.reason.empty() ? error.toStdString() : c.reason];
        }

        if (printAll)
            std::printf ("%-9s %-8s %s%s\n", describe (outcome), ours.has_value() ? "reads" : "refuses", c.name.c_str(),
                         ours.has_value() ? "" : (": " + error.toStdString()).c_str());
    }

    // The summary is printed on every run, while the per-case lines need the environment variable.
    std::printf ("%zu cases (%zu from the table, %zu rewritten by xmllint, %zu from the fuzz corpus)\n", cases.size(),
                 table, rewritten, corpus.size());
    std::printf ("agreements: %d read alike, %d refused by both\n", bothRead, bothRefuse);

    for (const auto& [what, counts] : {std::pair ("leniency", &lenient), std::pair ("refused, well-formed", &stricter)})
        for (const auto& [reason, count] : *counts)
            std::printf ("%s: %d: %s\n", what, count, reason.c_str());

    // Removes the working folder and the files xmllint read.
    folder.deleteRecursively();
}
