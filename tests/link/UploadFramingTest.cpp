/*
 * Checks how uploads are cut into blocks for the device: a marker is one little-endian word, and
 * data goes out in 1024-byte blocks plus a remainder. A remainder the device would take for a
 * control block borrows the last word of the block before it. looksLikeControlBlock defines
 * control as four bytes, or twelve whose first word is 170. The last test writes word blocks
 * between spectrum markers through BlockWriter and checks the stored cache file holds every word
 * in order.
 */
#include <gtest/gtest.h>

#include "link/BlockMarkers.h"
#include "link/BlockWriter.h"
#include "link/CacheFiles.h"
#include "link/UploadFraming.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/TempMusicFolder.h"

#include <cstring>
#include <vector>

using namespace CacheBlocks;

TEST (UploadFraming, MarkerIsOneLittleEndianWord)
{
    // 204 is 0xCC, so the low byte comes first and the other three bytes are zero.
    const auto m = UploadFraming::marker (204);
    ASSERT_EQ (m.getSize(), 4u);
    EXPECT_EQ ((juce::uint8)m[0], 0xCC);
    EXPECT_EQ ((juce::uint8)m[1], 0);
    EXPECT_EQ ((juce::uint8)m[2], 0);
    EXPECT_EQ ((juce::uint8)m[3], 0);
}

TEST (UploadFraming, DataGoesInWholeBlocksThenTheRemainder)
{
    // 2048 bytes followed by a 12-byte result header, so the remainder reads as control and the
    // split becomes 1024, 1020 and 16.
    juce::MemoryBlock header170 = payload (2048);
    header170.append (resultHeader (3, 1400).getData(), 12);
    juce::MemoryBlock twelveOther = payload (1024);
    twelveOther.append (ints ({5, 1, 2}).getData(), 12);

    // A remainder the device would read as a marker or a header takes the
    // last word of the block before it; one that would not stays as it is.
    const std::pair<juce::MemoryBlock, std::vector<size_t>> cases[] = {
        {payload (0), {}},
        {payload (1), {1}},
        {payload (4), {4}},
        {payload (1024), {1024}},
        {payload (1500), {1024, 476}},
        {payload (2048), {1024, 1024}},
        {payload (1028), {1020, 8}},
        {payload (3076), {1024, 1024, 1020, 8}},
        {header170, {1024, 1020, 16}},
        {twelveOther, {1024, 12}},
        {payload (1036), {1024, 12}},
    };

    // For example, 1028 bytes would end in a 4-byte, marker-like block, so the first block gives
    // up its last word and the split is 1020 and 8; the joined blocks must still equal the input.
    for (const auto& [data, expected] : cases)
    {
        const auto size = data.getSize();
        // A lone 4-byte payload stays one block of 4, since no block comes before it to lend a
        // word.
        const auto blocks = UploadFraming::dataBlocks (data);

        std::vector<size_t> sizes;
        juce::MemoryBlock joined;
        for (const auto& b : blocks)
        {
            sizes.push_back (b.getSize());
            joined.append (b.getData(), b.getSize());
        }

        EXPECT_EQ (sizes, expected) << size << " bytes";
        EXPECT_EQ (joined.toBase64Encoding(), data.toBase64Encoding()) << size << " bytes";
    }
}

// What the device's block reader would take for something other than data.
TEST (UploadFraming, FourBytesAndTwelveStartingWith170AreControlBlocks)
{
    // A 12-byte block counts as control only when its whole first word is 170: 170 + 256 shares
    // the low byte but does not count, and 16 bytes starting with 170 do not count either.
    const std::pair<juce::MemoryBlock, bool> cases[] = {
        {payload (4), true},
        {marker (85), true},
        {resultHeader (3, 1400), true},
        {ints ({5, 3, 1400}), false},
        {ints ({170 + 256, 0, 0}), false},
        {payload (3), false},
        {payload (5), false},
        {payload (8), false},
        {ints ({170, 0, 0, 0}), false},
        {payload (1024), false},
    };

    int n = 0;
    for (const auto& [block, control] : cases)
        EXPECT_EQ (UploadFraming::looksLikeControlBlock (block), control) << "case " << n++;
}

// Words go out whole; a remainder the device would take for a marker or a
// result header borrows the word before it, and the device still stores
// every word in order.
TEST (UploadFraming, WordsNeverEndInABlockTheDeviceTakesForControl)
{
    struct Case
    {
        size_t count;
        size_t wordAt;
        juce::int32 value;
        std::vector<size_t> sizes;
    };

    // 32771 words make 128 full blocks and a 12-byte remainder; with 170 starting the remainder,
    // the last full block shrinks to 1020 and the remainder grows to 16.
    std::vector<size_t> spectrum (128, 1024);
    std::vector<size_t> shiftedSpectrum (127, 1024);
    shiftedSpectrum.insert (shiftedSpectrum.end(), {1020, 16});
    spectrum.push_back (12);

    const Case cases[] = {
        {14, 0, 0, {56}},
        {256, 0, 0, {1024}},
        {257, 0, 0, {1020, 8}},
        {259, 256, 5, {1024, 12}},
        {259, 256, 170, {1020, 16}},
        {259, 257, 170, {1024, 12}},
        {128 * 256 + 3, 32768, 0, spectrum},
        {128 * 256 + 3, 32768, 170, shiftedSpectrum},
    };

    TempMusicFolder music;

    for (const auto& c : cases)
    {
        std::vector<juce::int32> words (c.count);
        for (size_t i = 0; i < c.count; ++i)
            words[i] = (juce::int32) (i + 1000);
        // The words are distinct counts from 1000 with one value set at wordAt, so the remainder
        // starts with 170 only when wordAt is its first word; at 257 it starts with 1256 and
        // nothing is borrowed.
        words[c.wordAt] = c.value;

        const auto blocks = UploadFraming::wordBlocks (words.data(), words.size());

        BlockWriter device;
        // A spectrum marker before the blocks and the end-of-run marker after them frame one run,
        // whose words the test expects to find stored in psd_L.bin.
        device.write (marker (BlockMarkers::leftSpectrum));
        std::vector<size_t> sizes;

        for (const auto& b : blocks)
        {
            sizes.push_back (b.getSize());
            // No block sent may itself look like a control block, or the device would not store it
            // as data.
            EXPECT_FALSE (UploadFraming::looksLikeControlBlock (b)) << c.count << " words";
            device.write (b);
        }

        device.write (marker (BlockMarkers::endOfRun));
        EXPECT_EQ (sizes, c.sizes) << c.count << " words, " << c.value << " at " << c.wordAt;

        juce::MemoryBlock stored;
        juce::File (CacheFiles::cachePath ("psd_L.bin")).loadFileAsData (stored);
        ASSERT_EQ (stored.getSize(), 4 * c.count) << c.count << " words";
        EXPECT_EQ (std::memcmp (stored.getData(), words.data(), stored.getSize()), 0) << c.count << " words";
    }
}
