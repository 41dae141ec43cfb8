/*
 * Tests ParameterFile::write, which gathers the cache files in a temporary Music folder into an
 * `allValue` document placed after the given settings. The order is reg, cross, amplitude, results
 * 1..maxNum, results 11 and 12, then the left and right spectra. The tests cover per-file
 * ceilings, which files are left out, the exact header and CRLF line endings, progress reports,
 * replacing an earlier file, well-formedness checked by xmllint, and a save asked to stop, which
 * leaves the old file untouched. The fixture writes cache files as little-endian words, and `save`
 * writes the target and then parses it back.
 */
#include "files/ParameterFile.h"
#include "link/CacheFiles.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace
{
// Cache files in a temporary Music folder, and a parameter file written from them.
struct ParameterFiles : public ::testing::Test
{
    // Trailing 0x7f bytes form an incomplete word, which the save leaves out.
    static void putWords (const juce::String& path, std::initializer_list<juce::int32> words, int extraBytes = 0)
    {
        juce::MemoryOutputStream bytes;

        for (auto w : words)
            bytes.writeInt (w); // little-endian

        bytes.writeRepeatedByte (0x7f, (size_t)extraBytes);
        juce::File (path).replaceWithData (bytes.getData(), bytes.getDataSize());
    }

    // Word i holds i, so each element's value equals its index, and a test can check placement and
    // count together (amp8191=8191).
    static void putCount (const juce::String& path, int wordCount, int extraBytes = 0)
    {
        juce::MemoryOutputStream bytes;

        for (int i = 0; i < wordCount; ++i)
            bytes.writeInt (i);

        bytes.writeRepeatedByte (0x7f, (size_t)extraBytes);
        juce::File (path).replaceWithData (bytes.getData(), bytes.getDataSize());
    }

    // EXPECT rather than ASSERT, since this helper returns a value; callers check for nullptr
    // themselves.
    std::unique_ptr<juce::XmlElement> save (const XmlChildList& settings, int maxNum)
    {
        EXPECT_TRUE (ParameterFile::write (target, settings, maxNum).wasOk());
        auto root = juce::parseXML (target);
        EXPECT_NE (root, nullptr);
        return root;
    }

    // How many elements each tag prefix (the tag without its digits) has.
    static std::map<juce::String, int> countByPrefix (const juce::XmlElement& root)
    {
        std::map<juce::String, int> counts;

        for (auto* e : root.getChildIterator())
            ++counts[e->getTagName().trimCharactersAtEnd ("0123456789")];

        return counts;
    }

    TempMusicFolder music;
    juce::File target = music.file ("saved.parameter");
};
} // namespace

TEST_F (ParameterFiles, CollectsEveryCacheFileInOrder)
{
    // The comment's words 2 to 13 are the padding zeros.
    putWords (CacheFiles::cachePath ("reg"), {11, -2}); // 8 bytes: words 2 to 13 are 0
    putCount (CacheFiles::cachePath ("cross"), 216);
    putCount (CacheFiles::cachePath ("amplitude"), 8192);
    putWords (CacheFiles::resultPath (1), {1, 1400, 0x3f800000}, 2); // float 1.0 and 2 trailing bytes
    putWords (CacheFiles::resultPath (2), {2});
    putWords (CacheFiles::resultPath (11), {11, 1400});
    putWords (CacheFiles::resultPath (12), {12});
    putWords (CacheFiles::cachePath ("psd_L.bin"), {100, 101});
    putWords (CacheFiles::cachePath ("psd_R.bin"), {200});

    // maxNum 1 means result 2's cache file is ignored, even though it exists.
    const auto root = save (XmlChildList().add ("micGain", "ml", "190"), 1);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "allValue");

    juce::StringArray tags;
    for (auto* e : root->getChildIterator())
        tags.add (e->getTagName() + "=" + e->getAttributeValue (0));

    // 1 setting, 14 reg words (padded), 216 cross, 8192 amplitude, then 3 words for result 1 (its
    // 2 trailing bytes dropped), 2 for 11, 1 for 12, 2 for the left spectrum and 1 for the right.
    EXPECT_EQ (tags.size(), 1 + 14 + 216 + 8192 + 3 + 2 + 1 + 2 + 1);
    EXPECT_EQ (tags[0], "micGain=190");
    EXPECT_EQ (tags.joinIntoString (" ", 1, 3), "reg0=11 reg1=-2 reg2=0");
    EXPECT_EQ (tags[14], "reg13=0");
    EXPECT_EQ (tags[15], "cross0=0");
    EXPECT_EQ (tags[15 + 216], "amp0=0");
    EXPECT_EQ (tags[15 + 216 + 8191], "amp8191=8191");

    const auto rest = juce::StringArray (tags.begin() + 15 + 216 + 8192, tags.size() - (15 + 216 + 8192));
    // A result word's tag is its prefix, then the result number, then the word index.
    EXPECT_EQ (rest.joinIntoString (" "), "fft10=1 fft11=1400 fft12=1065353216 lrfft110=11 lrfft111=1400 "
                                          "lrfft120=12 psdl0=100 psdl1=101 psdr0=200");

    // Both result families share the attribute fftValue.
    const std::pair<const char*, const char*> attributes[] = {
        {"reg0", "regValue"},     {"cross5", "crossValue"}, {"amp5", "ampValue"},   {"fft10", "fftValue"},
        {"lrfft120", "fftValue"}, {"psdl0", "psdlValue"},   {"psdr0", "psdrValue"},
    };

    for (const auto& [tag, attribute] : attributes)
    {
        const auto* e = root->getChildByName (tag);
        ASSERT_NE (e, nullptr) << tag;
        EXPECT_EQ (e->getAttributeName (0), attribute) << tag;
    }
}

TEST_F (ParameterFiles, TakesWhatEachFileHolds)
{
    struct Case
    {
        const char* name;
        int maxNum;
        std::map<juce::String, int> counts;
    };

    // The 5610 bytes are 1402 words of 4 bytes plus 2 extra bytes.
    putCount (CacheFiles::resultPath (1), 1402, 2); // 5610 bytes
    putCount (CacheFiles::resultPath (3), 1402);
    putCount (CacheFiles::resultPath (11), 0); // empty
    putCount (CacheFiles::resultPath (12), 1402, 3);
    putCount (CacheFiles::cachePath ("psd_L.bin"), 5);

    // Absent table files give no elements at all. A missing result 2 and an empty result 11 give
    // none either, and maxNum 0 leaves results 1 and 3 out.
    const Case cases[] = {
        {"no measured results", 0, {{"lrfft", 1402}, {"psdl", 5}, {"s", 1}}},
        {"the first results, the second missing", 3, {{"fft", 2 * 1402}, {"lrfft", 1402}, {"psdl", 5}, {"s", 1}}},
    };

    for (const auto& c : cases)
    {
        const auto root = save (XmlChildList().add ("s", "v", "1"), c.maxNum);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (countByPrefix (*root), c.counts) << c.name;
    }
}

TEST_F (ParameterFiles, WithoutCacheFilesHoldsOnlyTheSettingsAndStillRunsThroughItsProgress)
{
    std::vector<double> progress;
    // The arguments are maxNum 6, an empty word source and a progress callback that records each
    // fraction.
    ASSERT_TRUE (ParameterFile::write (target, XmlChildList().add ("textNote", "textNote", ""), 6, {},
                                       [&] (double p) { progress.push_back (p); })
                     .wasOk());

    // Elements are indented by two spaces and every line ends in CRLF.
    EXPECT_EQ (target.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n<allValue>\r\n"
                                          "  <textNote textNote=\"\"/>\r\n</allValue>\r\n");
    // The reported fractions depend on which cache files exist; the spectra add the steps from 0.5
    // upward.
    EXPECT_EQ (progress, (std::vector<double>{0.0, 0.1, 0.2, 0.3, 0.4, 0.7}));

    putCount (CacheFiles::cachePath ("psd_L.bin"), 12);
    putCount (CacheFiles::cachePath ("psd_R.bin"), 12);
    progress.clear();
    ASSERT_TRUE (ParameterFile::write (target, {}, 0, {}, [&] (double p) { progress.push_back (p); }).wasOk());
    EXPECT_EQ (progress, (std::vector<double>{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}));
}

TEST_F (ParameterFiles, ReplacesAnExistingFile)
{
    putCount (CacheFiles::cachePath ("psd_R.bin"), 3000);
    // The first save includes right-spectrum elements. After that cache file is deleted, the
    // second save must hold only its setting, so nothing from the old file survives.
    save ({}, 0);
    juce::File (CacheFiles::cachePath ("psd_R.bin")).deleteFile();

    const auto root = save (XmlChildList().add ("s", "v", "2"), 0);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (countByPrefix (*root), (std::map<juce::String, int>{{"s", 1}}));
}

TEST_F (ParameterFiles, AFullSizeFileIsWellFormedForAnotherParser)
{
    // The tables, the two spectra and eight results as the device sends them.
    putCount (CacheFiles::cachePath ("reg"), 14);
    putCount (CacheFiles::cachePath ("cross"), 216);
    putCount (CacheFiles::cachePath ("amplitude"), 8192);
    putCount (CacheFiles::cachePath ("psd_L.bin"), 32771);
    putCount (CacheFiles::cachePath ("psd_R.bin"), 32771);

    for (int n : {1, 2, 3, 4, 5, 6, 11, 12})
        putCount (CacheFiles::resultPath (n), 1402);

    // The note holds characters that need escaping, a newline and a two-byte UTF-8 character, and
    // it must read back unchanged.
    const auto note = juce::String (juce::CharPointer_UTF8 ("a < b & \"c\"\n\xc3\xa9"));
    const auto root = save (XmlChildList().add ("textNote", "textNote", note), 6);
    ASSERT_NE (root, nullptr);
    // 8422 is 14 + 216 + 8192 table words; the count adds two full spectra and eight results of
    // 1402 words.
    EXPECT_EQ (root->getNumChildElements(), 1 + 8422 + 2 * 32771 + 8 * 1402);
    EXPECT_EQ (root->getChildByName ("textNote")->getStringAttribute ("textNote"), note);

    juce::MemoryBlock header;
    target.loadFileAsData (header);
    // The raw bytes are compared, not the parsed tree, so the declaration, the CRLFs and the line
    // holding one space are checked exactly as written.
    const juce::String expected ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n<allValue>\r\n  <");
    ASSERT_GT (header.getSize(), (size_t)expected.length());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*)header.getData(), expected.length()), expected);

    // xmllint must be on the PATH; std::system returns 0 only when it accepts the file.
    const auto command = "xmllint --noout '" + target.getFullPathName() + "' 2>&1";
    EXPECT_EQ (std::system (command.toRawUTF8()), 0) << "xmllint refused " << target.getFullPathName();
}

TEST_F (ParameterFiles, TakesNoMoreOfAFileThanItsCeiling)
{
    // Files grown past what the device ever sends (by a peer, or by hand):
    // each gives the words up to its ceiling, the rest is left out.
    struct Case
    {
        juce::String path;
        juce::String prefix;
        std::size_t ceiling;
    };

    const Case cases[] = {
        {CacheFiles::cachePath ("reg"), "reg", CacheFiles::regWords},
        {CacheFiles::cachePath ("amplitude"), "amp", CacheFiles::amplitudeWords},
        {CacheFiles::resultPath (1), "fft", CacheFiles::resultWords},
        {CacheFiles::resultPath (12), "lrfft", CacheFiles::resultWords},
        {CacheFiles::cachePath ("psd_L.bin"), "psdl", CacheFiles::spectrumWords},
    };

    // Each file is given 1000 words more than its ceiling.
    for (const auto& c : cases)
        putCount (c.path, (int)c.ceiling + 1000);

    // Counted in the text: parsing half a million distinct names with the
    // framework's XML reader takes many seconds.
    ASSERT_TRUE (ParameterFile::write (target, {}, 1).wasOk());
    std::map<juce::String, int> counts;
    juce::StringArray lines;
    lines.addLines (target.loadFileAsString());

    for (const auto& line : lines)
        if (line.startsWith ("  <"))
            ++counts[line.substring (3).upToFirstOccurrenceOf (" ", false, false).trimCharactersAtEnd ("0123456789")];

    for (const auto& c : cases)
    {
        ASSERT_EQ (counts.count (c.prefix), 1u) << c.prefix;
        EXPECT_EQ ((std::size_t)counts.at (c.prefix), c.ceiling) << c.prefix;
    }
}

TEST_F (ParameterFiles, ASaveToldToStopLeavesTheFileAsItWas)
{
    ASSERT_TRUE (target.replaceWithText ("an earlier save"));

    // Asked before and after each of the 8 files: told to stop before the
    // first, after the third, after the last.
    for (const int stopAt : {1, 6, 16})
    {
        int asked = 0;
        int read = 0;
        const auto result = ParameterFile::write (
            target, XmlChildList().add ("s", "v", "1"), 1,
            [&] (const juce::String&, std::size_t)
            {
                ++read;
                // An empty optional is returned for every file, so each file reads as missing.
                return std::optional<std::vector<juce::int32>>();
            },
            {}, [&] { return ++asked >= stopAt; });

        EXPECT_TRUE (result.failed()) << stopAt;
        EXPECT_EQ (target.loadFileAsString(), "an earlier save") << stopAt;
        EXPECT_EQ (read, stopAt / 2) << stopAt;
    }

    // A stopped save leaves no file matching *.saving in the Music folder.
    EXPECT_TRUE (music.music().findChildFiles (juce::File::findFiles, false, "*.saving").isEmpty());
}
