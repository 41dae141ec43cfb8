/*
 * Tests XmlTextWriter in two parts: the bytes it writes, and how writeFile puts those bytes on
 * disk. Output must match juce::XmlElement::writeTo byte for byte under the format in
 * frameworkBytes, including wrapping attributes at 60 characters, numbered children and the text
 * of doubles. Characters XML cannot carry come out as the replacement character. The file tests
 * use a fresh temporary folder each. They check that a save replaces content and keeps the mode
 * bits, and that it goes through symlinks to the file they point at. A failed save must leave the
 * old file untouched and no temporary file behind, and a FIFO or a looping link is refused without
 * waiting.
 */
#include "files/XmlTextWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OddFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The reference bytes the writer must reproduce exactly; the 60-character wrap length is the width
// the wrapping tests below depend on.
juce::MemoryBlock frameworkBytes (const juce::XmlElement& root)
{
    juce::XmlElement::TextFormat format;
    format.dtd = " ";
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;

    juce::MemoryOutputStream out;
    root.writeTo (out, format);
    return out.getMemoryBlock();
}

// Children are added first and finish() is called before the block is taken, the same order every
// test here uses.
juce::MemoryBlock ourBytes (const juce::String& rootTag, const XmlChildList& list)
{
    juce::MemoryOutputStream out;
    XmlTextWriter writer (out, rootTag);
    writer.children (list);
    writer.finish();
    return out.getMemoryBlock();
}

// Builds the same tree as a juce::XmlElement for the framework to write, keeping the children and
// their attributes in list order.
juce::XmlElement asElement (const juce::String& rootTag, const XmlChildList& list)
{
    juce::XmlElement root (rootTag);

    for (const auto& c : list.children)
    {
        auto* e = root.createNewChildElement (c.tag);

        for (const auto& [name, value] : c.attributes)
            e->setAttribute (name, value);
    }

    return root;
}

// The value that makes ` a="value"` exactly `length` characters long.
juce::String widthValue (int length)
{
    // The 5 subtracted are the space, the name, '=' and the two quotes, so widthValue (60) is 55
    // 'v's.
    return juce::String::repeatedString ("v", length - 5);
}

// The temporary name becomes an empty folder; each test removes it recursively when done.
juce::File freshFolder()
{
    auto folder = juce::File::createTempFile ("writer");
    folder.createDirectory();
    return folder;
}
} // namespace

TEST (XmlTextWriter, WritesTheFrameworksBytes)
{
    const auto longValue = juce::String::repeatedString ("abcdefghij", 7);

    struct Case
    {
        const char* name;
        XmlChildList list;
    };

    // The cases cover markup, quotes, line breaks, tabs and multi-byte UTF-8 in values. They also
    // include an empty value, and attributes long enough to force wrapping either before or after
    // a long value.
    const Case cases[] = {
        {"no children", {}},
        {"a curve", XmlChildList()
                        .add ("circle0", "x", "100", "y", "50")
                        .add ("p1", "p1x", "5", "p1y", "112")
                        .add ("currentPos", "currentPos", "13")},
        {"a note with markup, quotes, line breaks and more",
         XmlChildList().add ("textNote", "textNote",
                             juce::CharPointer_UTF8 ("a<b & c>d \"q\" 'r'\nline two\r\ttab \xc3\xa9t\xc3\xa9 "
                                                     "\xe2\x82\xac ;:=?!$#@[]/|*%~{}\\"))},
        {"a sample clock", XmlChildList().add ("sampleClock", "sampleClock", "48 kHz").add ("empty", "e", "")},
        {"attributes that wrap", XmlChildList()
                                     .add ("long", "a", longValue, "b", "2")
                                     .add ("short", "a", "1", "b", longValue)
                                     .add ("x", "a", longValue + "&", "b", "<")},
        // ` a="..."` of 60 characters fills the line exactly, of 61 passes it.
        {"a first attribute that ends at the width", XmlChildList().add ("w", "a", widthValue (60), "b", "2")},
        {"a first attribute one past the width", XmlChildList().add ("w", "a", widthValue (61), "b", "2")},
    };

    // Both sides use the root tag "allValue", so any difference comes from the children's bytes.
    for (const auto& c : cases)
        EXPECT_EQ (ourBytes ("allValue", c.list), frameworkBytes (asElement ("allValue", c.list))) << c.name;
}

TEST (XmlTextWriter, WrapsOnlyOnceALineHasPassedTheWidth)
{
    // 59 and 60 characters stay on one line; 61 passes the width of 60 and wraps.
    const std::pair<int, bool> cases[] = {{59, false}, {60, false}, {61, true}};

    for (const auto& [length, wraps] : cases)
    {
        const auto bytes = ourBytes ("r", XmlChildList().add ("w", "a", widthValue (length), "b", "2"));
        const auto text = juce::String::fromUTF8 ((const char*)bytes.getData(), (int)bytes.getSize());
        // The wrapped attribute starts on a new line after "\r\n", indented by five spaces, the
        // length of "  <w ", so it lines up under the first attribute.
        const auto expected = "  <w a=\"" + widthValue (length) + (wraps ? "\"\r\n     b=\"2\"/>" : "\" b=\"2\"/>");
        EXPECT_TRUE (text.contains (expected)) << length << "\n" << text;
    }
}

TEST (XmlTextWriter, WritesACharacterXmlCannotCarryAsTheReplacementCharacter)
{
    // Control characters, surrogates and U+FFFE/U+FFFF all become &#65533;. Tab, line feed and
    // carriage return are kept as references, a space stays literal, and the other carried
    // characters are written as decimal references.
    const std::pair<juce::juce_wchar, const char*> cases[] = {
        {1, "&#65533;"},      {0x1f, "&#65533;"},    {0xd800, "&#65533;"},
        {0xdfff, "&#65533;"}, {0xfffe, "&#65533;"},  {0xffff, "&#65533;"},
        {'\t', "&#9;"},       {'\n', "&#10;"},       {'\r', "&#13;"},
        {' ', " "},           {0xd7ff, "&#55295;"},  {0xe000, "&#57344;"},
        {0xfffd, "&#65533;"}, {0x10000, "&#65536;"}, {0x10ffff, "&#1114111;"},
    };

    for (const auto& [c, written] : cases)
    {
        // The character sits between '<' and '>', so the test also sees those escaped as &lt; and
        // &gt; on either side of it.
        const auto bytes = ourBytes ("r", XmlChildList().add ("n", "a", "<" + juce::String::charToString (c) + ">"));
        const auto text = juce::String::fromUTF8 ((const char*)bytes.getData(), (int)bytes.getSize());
        EXPECT_TRUE (text.contains ("a=\"&lt;" + juce::String (written) + "&gt;\"")) << std::hex << c << "\n" << text;
    }
}

TEST (XmlTextWriter, NumberedChildrenAreTheFrameworksToo)
{
    juce::MemoryOutputStream out;
    XmlTextWriter writer (out, "allValue");
    juce::XmlElement root ("allValue");

    // The values include int32's minimum, written as -2147483647 - 1 because 2147483648 does not
    // fit an int literal, as well as -1 and 0.
    for (const auto& [prefix, index, value] : {std::tuple<const char*, int, juce::int32>{"reg", 0, 0},
                                               {"fft1", 1401, 1065353216},
                                               {"psdr", 32770, -2147483647 - 1},
                                               {"amp", 8191, -1}})
    {
        writer.numberedChild (prefix, index, "v", value);
        // The framework child is named prefix followed by the index, so {"fft1", 1401} gives
        // "fft11401".
        root.createNewChildElement (prefix + juce::String (index))->setAttribute ("v", (int)value);
    }

    writer.finish();
    EXPECT_EQ (out.getMemoryBlock(), frameworkBytes (root));
}

TEST (XmlTextWriter, DoublesAsTheFilesHold)
{
    // Whole values lose the decimal point, and a float widened to double shows its full binary
    // value. 1e21 comes out in exponent form.
    const std::pair<double, const char*> cases[] = {
        {190.0, "190"},
        {0.0, "0"},
        {-80.0, "-80"},
        {(double)-3.7f, "-3.7000000476837158203"},
        {0.1, "0.10000000000000000555"},
        {(double)190.4f, "190.399993896484375"},
        {1.0e21, "1e+21"},
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (XmlChildList::doubleText (value), text) << value;
}

TEST (XmlTextWriter, ReplacesAFileAndReportsAFailedWrite)
{
    const auto folder = freshFolder();
    const auto target = folder.getChildFile ("saved.curve");
    const auto write = [] (const juce::File& file, const juce::String& value) {
        return XmlTextWriter::writeFile (file, "circles",
                                         [&] (XmlTextWriter& w) {
                                             w.child ({"p1", {{"p1y", value}}});
                                         });
    };

    // The old content is longer than the new, so any leftover tail from a write that failed to
    // truncate would show up in the checks after it.
    ASSERT_TRUE (target.replaceWithText ("old content that is longer than the new file will be, by far"));
    EXPECT_TRUE (write (target, "1").wasOk());
    EXPECT_TRUE (target.loadFileAsString().contains ("p1y=\"1\""));
    EXPECT_FALSE (target.loadFileAsString().contains ("old content"));
    const auto saved = target.loadFileAsString();

    // Under a plain file, there is no folder to write into.
    const auto underAFile = target.getChildFile ("inside.curve");
    // The parent path is a regular file, so the write fails and must say why.
    const auto underResult = write (underAFile, "2");
    EXPECT_TRUE (underResult.failed());
    EXPECT_TRUE (underResult.getErrorMessage().isNotEmpty());

    // A folder with content where the file should be cannot be replaced.
    const auto aFolder = folder.getChildFile ("taken.curve");
    aFolder.getChildFile ("keep").create();
    EXPECT_TRUE (write (aFolder, "3").failed());
    // The failed write must not disturb what is inside the folder.
    EXPECT_TRUE (aFolder.getChildFile ("keep").existsAsFile());

    // The disk fills up in the middle of the write (a file size limit
    // stands in for it): the old file stays as it was, no temporary is left.
    {
        // The size limit lives only inside the lambda, so it is lifted before the file is read
        // back and the folder counted below.
        const auto result = [&]
        {
            const FileSizeLimit fullDisk (100);
            return write (target, juce::String::repeatedString ("x", 100000));
        }();

        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
    }

    EXPECT_EQ (target.loadFileAsString(), saved);
    // Only files are counted, so the folder taken.curve is excluded; a count of 1 means just
    // saved.curve remains and no temporary file was left.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    folder.deleteRecursively();
}

TEST (XmlTextWriter, ASaveThroughALinkWritesTheFileItPointsTo)
{
    struct Case
    {
        const char* name;
        const char* linkText;    // what the saved name links to
        const char* writtenFile; // the file that gets the content, in the folder
        const char* chainedLink; // a second link on the way, or nullptr
        const char* chainedText;
        int filesInFolder; // afterwards, links included: no temporary file is left
    };

    // The counts follow from what sits directly in the folder. With a relative link there are two
    // files: the link and real.curve. With a subfolder link only the link counts, as real.curve is
    // inside sub. A chain counts the link, hop.curve and real.curve. A link to a missing file
    // leaves the link and the new.curve the save creates.
    const Case cases[] = {
        {"a relative link", "real.curve", "real.curve", nullptr, nullptr, 2},
        {"a link into a subfolder", "sub/real.curve", "sub/real.curve", nullptr, nullptr, 1},
        {"a link to a link", "hop.curve", "real.curve", "hop.curve", "real.curve", 3},
        {"a link to a file not there yet", "new.curve", "new.curve", nullptr, nullptr, 2},
    };

    for (const auto& c : cases)
    {
        const auto folder = freshFolder();
        folder.getChildFile ("sub").createDirectory();
        const auto written = folder.getChildFile (c.writtenFile);

        // For the link to a missing file, nothing is created beforehand, so the save itself has to
        // create the target.
        if (juce::String (c.name) != "a link to a file not there yet")
        {
            ASSERT_TRUE (written.replaceWithText ("old")) << c.name;
        }

        const auto saved = folder.getChildFile ("saved.curve");
        // The link text is relative, so it resolves against the folder holding the link.
        ASSERT_EQ (::symlink (c.linkText, saved.getFullPathName().toRawUTF8()), 0) << c.name;

        if (c.chainedLink != nullptr)
        {
            ASSERT_EQ (::symlink (c.chainedText, folder.getChildFile (c.chainedLink).getFullPathName().toRawUTF8()), 0);
        }

        const auto result = XmlTextWriter::writeFile (saved, "circles",
                                                      [] (XmlTextWriter& w) {
                                                          w.child ({"p1", {{"p1y", "7"}}});
                                                      });

        EXPECT_TRUE (result.wasOk()) << c.name << ": " << result.getErrorMessage();
        // The saved name must still be a link afterwards, not a regular file put in its place.
        EXPECT_TRUE (saved.isSymbolicLink()) << c.name;
        EXPECT_TRUE (written.loadFileAsString().contains ("p1y=\"7\"")) << c.name;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), c.filesInFolder) << c.name;
        folder.deleteRecursively();
    }
}

TEST (XmlTextWriter, AReplacedFileKeepsItsPermissions)
{
    const auto folder = freshFolder();
    const auto write = [] (const juce::File& file) {
        return XmlTextWriter::writeFile (file, "allValue", [] (XmlTextWriter& w) { w.child ({"s", {{"v", "1"}}}); });
    };
    const auto modeOf = [] (const juce::File& file)
    {
        struct stat st
        {
        };
        ::stat (file.getFullPathName().toRawUTF8(), &st);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file type bits.
        return st.st_mode & 07777;
    };

    // Each pass rewrites the same file after setting a new mode, so every mode is checked against
    // a file the writer is replacing.
    for (const mode_t mode : {0600u, 0640u, 0664u, 0755u})
    {
        const auto target = folder.getChildFile ("private.parameter");
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), mode), 0);

        EXPECT_TRUE (write (target).wasOk()) << std::oct << mode;
        EXPECT_EQ (modeOf (target), mode) << std::oct << mode;
        EXPECT_TRUE (target.loadFileAsString().contains ("<s v=\"1\"/>"));
    }

    // Reached through a link, the file keeps its bits too.
    const auto link = folder.getChildFile ("link.parameter");
    ASSERT_EQ (::symlink ("private.parameter", link.getFullPathName().toRawUTF8()), 0);
    // The loop left the file at 0755, so it is set back to 0600 before the save through the link.
    ASSERT_EQ (::chmod (folder.getChildFile ("private.parameter").getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (write (link).wasOk());
    EXPECT_EQ (modeOf (folder.getChildFile ("private.parameter")), 0600u);
    folder.deleteRecursively();
}

TEST (XmlTextWriter, ANameThatIsNoRegularFileIsLeftAlone)
{
    const auto folder = freshFolder();
    const auto fifo = folder.getChildFile ("pipe.curve");
    OddFile fifoFile (fifo, OddFile::Kind::fifo, OddFile::Use::writing);
    ASSERT_TRUE (fifoFile.wasMade());

    const auto link = folder.getChildFile ("link.curve");
    ASSERT_EQ (::symlink ("pipe.curve", link.getFullPathName().toRawUTF8()), 0);

    const auto loop = folder.getChildFile ("loop.curve");
    // The link points at itself, so it never resolves to a file.
    ASSERT_EQ (::symlink ("loop.curve", loop.getFullPathName().toRawUTF8()), 0);

    for (const auto& target : {fifo, link, loop})
    {
        auto result = juce::Result::ok();
        // Each target must make writeFile fail without blocking; the failure message names the
        // case of waiting for a FIFO reader.
        const auto atOnce = fifoFile.returnsAtOnce (
            [&]
            {
                result = XmlTextWriter::writeFile (target, "circles",
                                                   [] (XmlTextWriter& w) {
                                                       w.child ({"p1", {{"p1y", "7"}}});
                                                   });
            });
        EXPECT_TRUE (atOnce) << target.getFileName() << ": the save waited for a reader to open the FIFO";
        EXPECT_TRUE (result.failed()) << target.getFileName();
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
    }

    struct stat st
    {
    };
    // lstat looks at the name itself without following it, showing the FIFO is still a FIFO after
    // the saves.
    ASSERT_EQ (::lstat (fifo.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_TRUE (S_ISFIFO (st.st_mode));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (loop.isSymbolicLink());
    // No file matching "*.saving" may remain once the saves have failed.
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "*.saving").isEmpty());
    folder.deleteRecursively();
}
