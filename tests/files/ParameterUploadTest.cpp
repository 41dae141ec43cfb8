/*
 * Checks how a parameter file's contents become the blocks sent to the device. In these tests a
 * result goes as a 12-byte header, 1400 data words cut into 1024-byte blocks, and an end word.
 * Each table goes after its own marker word and is followed by the word 85. describe and wordsOf
 * turn block lists into short strings and word vectors for the comparisons. The last test feeds
 * the blocks into a BlockWriter and compares the cache file it writes with the one the save read.
 */
#include "files/ParameterUpload.h"
#include "files/ParameterFile.h"
#include "link/BlockWriter.h"
#include "link/CacheFiles.h"
#include "link/CacheWords.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

namespace
{
// A block as "size:first word", the way the device's reader tells them apart.
juce::String describe (const juce::MemoryBlock& block)
{
    // A block under one word shows '-' in place of a first word; the 12-byte result header, for
    // example, reads "12:170".
    const auto first = block.getSize() >= 4 ? juce::String (CacheWords::at (block.getData(), 0)) : "-";
    return juce::String ((int)block.getSize()) + ":" + first;
}

juce::StringArray describe (const std::vector<juce::MemoryBlock>& blocks)
{
    juce::StringArray list;

    for (const auto& b : blocks)
        list.add (describe (b));

    return list;
}

// The words of the data blocks between two indexes, joined.
std::vector<juce::int32> wordsOf (const std::vector<juce::MemoryBlock>& blocks, size_t from, size_t to)
{
    std::vector<juce::int32> words;

    // Only whole words are taken, so a block whose size is not a multiple of 4 loses its last
    // bytes.
    for (auto i = from; i < to; ++i)
        for (size_t w = 0; w < blocks[i].getSize() / 4; ++w)
            words.push_back (CacheWords::at (blocks[i].getData(), w));

    return words;
}
} // namespace

TEST (ParameterUpload, AResultGoesByIndexBetweenItsHeaderAndEnd)
{
    // Stored out of order, one index missing (sent as 0), its number and
    // count words (0 and 1) replaced by the header.
    ParameterFileReader::Result result{3, {{1401, -1}, {0, 3}, {1, 1400}, {2, 42}, {4, 44}}};

    // Index i lands at data word i - 2: {2, 42} is word 0, {4, 44} is word 2 and {1401, -1} is
    // word 1399, while the absent index 3 leaves word 1 at 0. The 1400 words take 5600 bytes,
    // which is five 1024-byte blocks and one of 480.
    const auto blocks = ParameterUpload::resultBlocks (result);
    EXPECT_EQ (describe (blocks).joinIntoString (" "), "12:170 1024:42 1024:0 1024:0 1024:0 1024:0 480:0 4:187");
    EXPECT_EQ (wordsOf (blocks, 0, 1), (std::vector<juce::int32>{170, 3, 1400}));

    std::vector<juce::int32> expected (1400);
    expected[0] = 42;
    expected[2] = 44;
    expected[1399] = -1;
    EXPECT_EQ (wordsOf (blocks, 1, 7), expected);

    // The cache file keeps the document's order.
    const auto file = ParameterUpload::resultFileBytes (result);
    // Five stored pairs give five words (20 bytes): their values in stored order, with the indexes
    // dropped.
    ASSERT_EQ (file.getSize(), 20u);
    EXPECT_EQ (wordsOf ({file}, 0, 1), (std::vector<juce::int32>{-1, 3, 1400, 42, 44}));
}

TEST (ParameterUpload, AResultWithoutWordsSendsZeros)
{
    // The header and the whole 1400-word frame are still sent; only the cache file comes out
    // empty.
    const auto blocks = ParameterUpload::resultBlocks ({12, {}});
    EXPECT_EQ (describe (blocks).joinIntoString (" "), "12:170 1024:0 1024:0 1024:0 1024:0 1024:0 480:0 4:187");
    EXPECT_EQ (wordsOf (blocks, 1, 7), std::vector<juce::int32> (1400));
    EXPECT_EQ (ParameterUpload::resultFileBytes ({12, {}}).getSize(), 0u);
}

TEST (ParameterUpload, TablesGoBetweenTheirMarkersInOrder)
{
    ParameterFileReader::Contents contents;
    contents.reg[13] = 13;
    contents.cross[0] = 34000;
    contents.amp[8191] = 51000;
    contents.psdl[0] = 119000;
    contents.psdr[32768] = 170; // a tail that would read as a result header

    const auto blocks = ParameterUpload::tableBlocks (contents);
    const auto list = describe (blocks);

    juce::StringArray expected;
    // Sizes traced: reg is 14 words (56 bytes), cross 216 words (864), amp 8192 words in 32 full
    // blocks, and psdl 32771 words in 128 full blocks plus 12 bytes.
    expected.addArray ({"4:17", "56:0", "4:85", "4:34", "864:34000", "4:85", "4:51"});
    for (int i = 0; i < 32; ++i)
        expected.add ("1024:0");
    expected.addArray ({"4:85", "4:119", "1024:119000"});
    for (int i = 1; i < 128; ++i)
        expected.add ("1024:0");
    expected.addArray ({"12:0", "4:85", "4:136"});
    for (int i = 0; i < 127; ++i)
        expected.add ("1024:0");
    // psdr also has 32771 words, but cut like psdl it would end in a 12-byte block starting at
    // word 32768. That word holds 170, so the block would read "12:170", like a result header. Its
    // last blocks are 1020 and 16 bytes instead, so the tail starts at word 32767, which is 0.
    expected.addArray ({"1020:0", "16:0", "4:85"});

    EXPECT_EQ (list, expected);

    // indexOf gives -1 for a missing block, and the size_t casts below would turn that into a huge
    // index; these asserts stop the test first.
    for (const auto* block : {"4:51", "4:119", "4:136"})
        ASSERT_GE (list.indexOf (block), 0) << block;

    const auto at = [&] (const juce::String& block) { return (size_t)list.indexOf (block); };
    EXPECT_EQ (wordsOf (blocks, 1, 2), contents.reg);
    // The - 1 steps back over the word 85 that closes the amp table.
    EXPECT_EQ (wordsOf (blocks, at ("4:51") + 1, at ("4:119") - 1), contents.amp);
    EXPECT_EQ (wordsOf (blocks, at ("4:136") + 1, blocks.size() - 1), contents.psdr);
}

// A spectrum at its ceiling, saved and loaded, goes back to the unit whole:
// a unit that keeps what it receives holds the same file again.
TEST (ParameterUpload, ASpectrumAtItsCeilingGoesBackWhole)
{
    TempMusicFolder music;
    const juce::File spectrum (CacheFiles::cachePath (CacheFiles::leftSpectrumName));

    juce::MemoryOutputStream words;
    for (std::size_t i = 0; i < CacheFiles::spectrumWords; ++i)
        words.writeInt ((juce::int32) (i * 2654435761u)); // every sign and size

    ASSERT_TRUE (spectrum.replaceWithData (words.getData(), words.getDataSize()));

    const auto saved = music.file ("full.parameter");
    // The save picks up the spectrum cache written above, yet reading it back yields
    // usualSpectrumWords words for psdr.
    ASSERT_TRUE (ParameterFile::write (saved, {}, 0).wasOk());
    juce::String error;
    const auto contents = ParameterFileReader::read (saved, error);
    ASSERT_TRUE (contents.has_value()) << error;
    EXPECT_EQ (contents->psdr.size(), CacheFiles::usualSpectrumWords);

    // With the cache gone, the file compared below can only come from the blocks the BlockWriter
    // receives.
    ASSERT_TRUE (spectrum.deleteFile());
    BlockWriter unit;

    for (const auto& block : ParameterUpload::tableBlocks (*contents))
        unit.write (block);

    juce::MemoryBlock received;
    spectrum.loadFileAsData (received);
    // Both size and bytes must match the file written at the start, so the upload restores the
    // whole spectrumWords-long file.
    EXPECT_EQ (received.getSize(), words.getDataSize());
    EXPECT_TRUE (received == words.getMemoryBlock());
}
