#include "link/CacheWords.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (CacheWords, ReadsSignedLittleEndianWholeWords)
{
    const unsigned char bytes[] = {0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x80, 0x3f, 0xaa};

    EXPECT_EQ (CacheWords::at (bytes, 0), 1);
    EXPECT_EQ (CacheWords::at (bytes, 1), -1);
    EXPECT_EQ (CacheWords::at (bytes, 2), 1065353216);
    EXPECT_EQ (CacheWords::floatAt (bytes, 2), 1.0f);

    const auto file = juce::File::createTempFile ("words");
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes)));

    struct Case
    {
        std::size_t maxWords;
        std::vector<juce::int32> expected;
    };

    for (const auto& c : {Case{SIZE_MAX, {1, -1, 1065353216}}, Case{2, {1, -1}}, Case{0, {}},
                          Case{(SIZE_MAX >> 2) + 1, {1, -1, 1065353216}}})
    {
        const auto words = CacheWords::readFile (file.getFullPathName(), c.maxWords);
        ASSERT_TRUE (words.has_value());
        EXPECT_EQ (*words, c.expected) << c.maxWords;
    }

    // The bytes as they stand, cut at the limit.
    for (std::size_t maxBytes : {sizeof (bytes) + 10, sizeof (bytes), std::size_t (5), std::size_t (0)})
    {
        const auto read = CacheWords::readBytes (file.getFullPathName(), maxBytes);
        ASSERT_TRUE (read.has_value());

        // An empty block holds no data pointer at all: nothing to compare.
        const auto expected = juce::jmin (maxBytes, sizeof (bytes));
        ASSERT_EQ (read->getSize(), expected);
        EXPECT_TRUE (expected == 0 || std::memcmp (read->getData(), bytes, expected) == 0) << maxBytes;
    }

    file.deleteFile();
    EXPECT_FALSE (CacheWords::readFile (file.getFullPathName()).has_value());
    EXPECT_FALSE (CacheWords::readBytes (file.getFullPathName(), 4).has_value());
}
