#include <gtest/gtest.h>

#include "link/BlockWriter.h"
#include "link/UploadFraming.h"
#include "tests/link/CacheBlocks.h"

#include <vector>

using namespace CacheBlocks;

TEST (UploadFraming, MarkerIsOneLittleEndianWord)
{
    const auto m = UploadFraming::marker (204);
    ASSERT_EQ (m.getSize(), 4u);
    EXPECT_EQ ((juce::uint8)m[0], 0xCC);
    EXPECT_EQ ((juce::uint8)m[1], 0);
    EXPECT_EQ ((juce::uint8)m[2], 0);
    EXPECT_EQ ((juce::uint8)m[3], 0);
}

TEST (UploadFraming, DataGoesInWholeBlocksThenTheRemainder)
{
    const std::pair<size_t, std::vector<size_t>> cases[] = {
        {0, {}}, {1, {1}}, {1024, {1024}}, {1500, {1024, 476}}, {2048, {1024, 1024}}, {3076, {1024, 1024, 1024, 4}},
    };

    for (const auto& [size, expected] : cases)
    {
        const auto data = payload (size);
        const auto blocks = UploadFraming::dataBlocks (data);

        std::vector<size_t> sizes;
        juce::MemoryBlock joined;
        for (const auto& b : blocks)
        {
            sizes.push_back (b.getSize());
            joined.append (b.getData(), b.getSize());
        }

        EXPECT_EQ (sizes, expected) << size << " bytes";
        EXPECT_TRUE (joined == data) << size << " bytes";
    }
}

// What the device's block reader would take for something other than data.
TEST (UploadFraming, FourBytesAndTwelveStartingWith170AreControlBlocks)
{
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
