#include "link/CacheWords.h"

#include "link/CacheFiles.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/OddFile.h"
#include "tests/support/TempMusicFolder.h"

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

// Whatever a caller asks for, no cache file is read past its ceiling: a
// file left larger (by an older run, or put there) gives its first words.
TEST (CacheWords, NoFileIsReadPastItsCeiling)
{
    TempMusicFolder music;

    const struct
    {
        const char* name;
        std::size_t fileBytes, expected;
    } cases[] = {
        {"reg", 100, 56},
        {"despoint", 1000, 524},
        {"reveivefft3.bin", 6000, 5608},
        {"psd_L.bin", 2 * 1024 * 1024, 1024 * 1024},
        {"psd_R.bin", 1000, 1000},
        {"other", 2 * 1024 * 1024, 1024 * 1024},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto data = CacheBlocks::payload (c.fileBytes);
        ASSERT_TRUE (music.file (c.name).replaceWithData (data.getData(), data.getSize()));
        const auto path = CacheFiles::cachePath (c.name);

        const auto words = CacheWords::readFile (path);
        ASSERT_TRUE (words.has_value());
        ASSERT_EQ (words->size(), c.expected / 4);
        EXPECT_EQ (words->back(), CacheWords::at (data.getData(), c.expected / 4 - 1));

        const auto bytes = CacheWords::readBytes (path, SIZE_MAX);
        ASSERT_TRUE (bytes.has_value());
        EXPECT_EQ (bytes->getSize(), c.expected);
    }
}

// A FIFO, /dev/zero or a directory under a cache file's name is a file that
// cannot be opened, found so at once: nothing waits for a writer, nothing
// reads without end, and a directory "reg" gives no words (the save would
// otherwise store 14 zero registers).
TEST (CacheWords, WhatIsNoRegularFileCannotBeOpened)
{
    TempMusicFolder music;

    for (const auto* name : {"reg", "psd_L.bin", "reveivefft11.bin"})
    {
        for (const auto kind : OddFile::allKinds)
        {
            SCOPED_TRACE (juce::String (name) + ", " + OddFile::nameOf (kind));
            const OddFile odd (music.file (name), kind, OddFile::Use::reading);
            ASSERT_TRUE (odd.wasMade());

            const auto path = CacheFiles::cachePath (name);
            EXPECT_FALSE (CacheWords::readFile (path).has_value());
            EXPECT_FALSE (CacheWords::readFile (path, 14).has_value());
            EXPECT_FALSE (CacheWords::readBytes (path, 5608).has_value());
            EXPECT_FALSE (odd.blockedSomeone());
        }
    }
}
