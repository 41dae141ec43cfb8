#include <gtest/gtest.h>

#include "link/BlockWriter.h"
#include "link/CacheFiles.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/OddFile.h"
#include "tests/support/TempMusicFolder.h"

#include <limits>
#include <vector>

namespace
{
using namespace CacheBlocks;

class BlockWriterFixture : public ::testing::Test
{
protected:
    void send (std::initializer_list<juce::MemoryBlock> blocks)
    {
        for (const auto& b : blocks)
            writer.write (b);
    }

    juce::MemoryBlock contents (const juce::String& name) const
    {
        juce::MemoryBlock b;
        music.file (name).loadFileAsData (b);
        return b;
    }

    juce::StringArray filesInMusic() const
    {
        juce::StringArray names;
        for (const auto& f : music.music().findChildFiles (juce::File::findFiles, false))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    TempMusicFolder music;
    BlockWriter writer;
};

TEST_F (BlockWriterFixture, ResultHeaderDataAndEndMarkerMakeTheResultFile)
{
    send ({resultHeader (3, 1400)});
    for (int i = 0; i < 5; ++i)
        send ({payload (1024, i)});
    send ({payload (480, 7), marker (187)});

    EXPECT_FALSE (writer.isFilling());
    EXPECT_EQ (writer.getDisplayMode(), 3);

    const auto file = contents ("reveivefft3.bin");
    ASSERT_EQ (file.getSize(), 5608u);

    juce::MemoryBlock expected = ints ({3, 1400});
    for (int i = 0; i < 5; ++i)
        expected.append (payload (1024, i).getData(), 1024);
    expected.append (payload (480, 7).getData(), 480);
    EXPECT_TRUE (file == expected);
}

TEST_F (BlockWriterFixture, EachOpeningMarkerFillsItsOwnFile)
{
    const struct
    {
        int marker;
        const char* name;
    } cases[] = {
        {17, "reg"}, {34, "cross"}, {51, "amplitude"}, {102, "despoint"}, {119, "psd_L.bin"}, {136, "psd_R.bin"},
    };

    for (const auto& c : cases)
    {
        send ({marker (c.marker), payload (56, c.marker), marker (85)});
        EXPECT_FALSE (writer.isFilling()) << c.name;
        EXPECT_TRUE (contents (c.name) == payload (56, c.marker)) << c.name;
    }

    send ({resultHeader (11, 1400), marker (85), resultHeader (12, 1400), marker (187)});
    EXPECT_TRUE (contents ("reveivefft11.bin") == ints ({11, 1400}));
    EXPECT_TRUE (contents ("reveivefft12.bin") == ints ({12, 1400}));
    EXPECT_EQ (writer.getDisplayMode(), 12);
}

TEST_F (BlockWriterFixture, BlocksOfFourBytesAreMarkersAndTwelveBytesOnlyWith170AreHeaders)
{
    // 4 bytes after marker 51 are a marker: 85 closes the amplitude file.
    send ({marker (51), payload (8), ints ({85}), payload (16)});
    EXPECT_FALSE (writer.isFilling());
    EXPECT_TRUE (contents ("amplitude") == payload (8));

    // A 12-byte block whose first word is 5 is data like any other.
    send ({marker (17), ints ({5, 6, 7}), marker (85)});
    EXPECT_TRUE (contents ("reg") == ints ({5, 6, 7}));
    EXPECT_EQ (writer.getDisplayMode(), 0);
}

TEST_F (BlockWriterFixture, MarkerWhileAFileIsOpenClosesItWithWhatItHolds)
{
    send ({marker (17), payload (20), marker (34), payload (30, 1), marker (85)});
    EXPECT_TRUE (contents ("reg") == payload (20));
    EXPECT_TRUE (contents ("cross") == payload (30, 1));

    // A header while a file is open closes it too; an open one is truncated on reopening.
    send ({marker (17), payload (6), resultHeader (2, 1400), payload (10), marker (17), marker (85)});
    EXPECT_TRUE (contents ("reg").isEmpty());
    EXPECT_EQ (contents ("reveivefft2.bin").getSize(), 18u);
}

TEST_F (BlockWriterFixture, OutsideARunNothingIsWritten)
{
    send ({marker (85), marker (187), marker (204), payload (100), marker (99), ints ({1, 2, 3}), payload (0)});
    EXPECT_FALSE (writer.isFilling());
    EXPECT_TRUE (filesInMusic().isEmpty()) << filesInMusic().joinIntoString (",");

    // 204 is the calibration upload's marker: it closes nothing either.
    send ({marker (17), payload (5), marker (204), payload (5, 5), marker (85)});
    juce::MemoryBlock both = payload (5);
    both.append (payload (5, 5).getData(), 5);
    EXPECT_TRUE (contents ("reg") == both);
}

TEST_F (BlockWriterFixture, ResultsOfTracesNeverReadMakeNoFileAndAreSkippedToTheirEnd)
{
    // A flood of headers for numbers that no page reads.
    for (int n = 13; n <= 10000; ++n)
        send ({resultHeader (n, 1400), payload (40, n), marker (187)});

    for (const int n : {0, -1, -12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        send ({resultHeader (n, 1400), payload (40), marker (85)});

    EXPECT_TRUE (filesInMusic().isEmpty()) << filesInMusic().joinIntoString (",");
    EXPECT_EQ (writer.getDisplayMode(), 0);

    // Such a header closes the file being filled; the blocks after it go nowhere.
    send ({resultHeader (5, 1400), payload (8), resultHeader (13, 1400), payload (24), marker (187)});
    EXPECT_EQ (contents ("reveivefft5.bin").getSize(), 16u);
    EXPECT_EQ (writer.getDisplayMode(), 5);
    EXPECT_EQ (filesInMusic(), juce::StringArray ("reveivefft5.bin"));

    // 1 and 12, the first and last read, are kept.
    send ({resultHeader (1, 1400), marker (187), resultHeader (12, 1400), marker (187)});
    EXPECT_EQ (filesInMusic(), juce::StringArray ("reveivefft1.bin", "reveivefft12.bin", "reveivefft5.bin"));
}

TEST_F (BlockWriterFixture, AFileThatCannotBeCreatedDropsItsRun)
{
    music.music().deleteRecursively();
    send ({marker (17), payload (56), resultHeader (4, 1400), payload (56)});
    EXPECT_FALSE (writer.isFilling());
    EXPECT_EQ (writer.getDisplayMode(), 4);

    music.music().createDirectory();
    send ({payload (56), marker (85)});
    EXPECT_TRUE (filesInMusic().isEmpty());
}
// A peer may send any number of blocks: each file stops at its ceiling.
// A block that would take it past the ceiling is dropped whole, and so is
// the rest of its run; the file keeps the whole blocks it had.
TEST_F (BlockWriterFixture, EachFileStopsAtItsCeiling)
{
    const struct
    {
        juce::MemoryBlock opening;
        const char* name;
        size_t blockSize;
        int blocks;
        size_t expectedSize;
    } cases[] = {
        {marker (119), "psd_L.bin", 60000, 5000, 17 * 60000},
        {marker (136), "psd_R.bin", 1024, 1100, 1024 * 1024},
        {marker (17), "reg", 56, 3, 56},
        {marker (17), "reg", 60, 1, 0},
        {marker (34), "cross", 432, 3, 864},
        {marker (51), "amplitude", 1024, 40, 32768},
        {marker (102), "despoint", 524, 2, 524},
        {resultHeader (3, 1400), "reveivefft3.bin", 1400, 5, 8 + 4 * 1400},
        {resultHeader (11, 1400), "reveivefft11.bin", 60000, 10, 8},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.name) + ", " + std::to_string (c.blocks) + " x " + std::to_string (c.blockSize));
        const auto block = payload (c.blockSize);
        send ({c.opening});

        for (int i = 0; i < c.blocks; ++i)
            writer.write (block);

        EXPECT_FALSE (writer.isFilling());
        send ({marker (85)});
        EXPECT_EQ ((size_t)music.file (c.name).getSize(), c.expectedSize);
        EXPECT_LE (c.expectedSize, CacheFiles::maxBytes (c.name));
    }

    // Once a block was dropped, a later one that would still fit is dropped too.
    send ({marker (17), payload (50), payload (10), payload (6), marker (85)});
    EXPECT_TRUE (contents ("reg") == payload (50));

    // The next run starts afresh.
    send ({marker (17), payload (56, 1), marker (85)});
    EXPECT_TRUE (contents ("reg") == payload (56, 1));
}

// A FIFO, a device or a directory under a cache file's name is never
// opened (the FIFO would block the message thread until a reader came):
// the run's blocks are passed over and the thing stays as it was.
TEST_F (BlockWriterFixture, WhatIsNoRegularFileIsPassedOver)
{
    for (const auto kind : OddFile::allKinds)
    {
        SCOPED_TRACE (OddFile::nameOf (kind));
        const auto at = music.file ("psd_L.bin");
        const OddFile odd (at, kind, OddFile::Use::writing);
        ASSERT_TRUE (odd.wasMade());

        send ({marker (119)});
        EXPECT_FALSE (writer.isFilling());
        send ({payload (1024), marker (85)});

        EXPECT_FALSE (odd.blockedSomeone());
        EXPECT_EQ (at.isDirectory(), kind == OddFile::Kind::directory);
        EXPECT_EQ (at.isSymbolicLink(), kind == OddFile::Kind::zeroDevice);
        EXPECT_EQ (at.existsAsFile() && ! at.isSymbolicLink(), kind == OddFile::Kind::fifo);

        // The other files are written as ever.
        send ({marker (136), payload (1024), marker (85)});
        EXPECT_TRUE (contents ("psd_R.bin") == payload (1024));
    }
}
} // namespace
