#include <gtest/gtest.h>

#include "link/BlockWriter.h"
#include "link/CacheFiles.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/InChildProcess.h"
#include "tests/support/OddFile.h"
#include "tests/support/TempMusicFolder.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

    void put (const juce::String& name, const juce::MemoryBlock& block) const
    {
        ASSERT_TRUE (music.file (name).replaceWithData (block.getData(), block.getSize()));
    }

    // Every file in the Music folder, hidden ones too.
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

    EXPECT_FALSE (writer.hasOpenRun());
    EXPECT_EQ (writer.lastResultTrace(), 3);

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
        EXPECT_FALSE (writer.hasOpenRun()) << c.name;
        EXPECT_TRUE (contents (c.name) == payload (56, c.marker)) << c.name;
    }

    send ({resultHeader (11, 1400), marker (85), resultHeader (12, 1400), marker (187)});
    EXPECT_TRUE (contents ("reveivefft11.bin") == ints ({11, 1400}));
    EXPECT_TRUE (contents ("reveivefft12.bin") == ints ({12, 1400}));
    EXPECT_EQ (writer.lastResultTrace(), 12);
}

TEST_F (BlockWriterFixture, BlocksOfFourBytesAreMarkersAndTwelveBytesOnlyWith170AreHeaders)
{
    // 4 bytes after marker 51 are a marker: 85 closes the amplitude file.
    send ({marker (51), payload (8), ints ({85}), payload (16)});
    EXPECT_FALSE (writer.hasOpenRun());
    EXPECT_TRUE (contents ("amplitude") == payload (8));

    // A 12-byte block whose first word is 5 is data like any other.
    send ({marker (17), ints ({5, 6, 7}), marker (85)});
    EXPECT_TRUE (contents ("reg") == ints ({5, 6, 7}));
    EXPECT_EQ (writer.lastResultTrace(), 0);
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
    EXPECT_FALSE (writer.hasOpenRun());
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

    // The display mode still takes each header's number.
    EXPECT_EQ (writer.lastResultTrace(), std::numeric_limits<int>::max());

    // Such a header closes the file being filled; the blocks after it go nowhere.
    send ({resultHeader (5, 1400), payload (8), resultHeader (13, 1400), payload (24), marker (187)});
    EXPECT_EQ (contents ("reveivefft5.bin").getSize(), 16u);
    EXPECT_EQ (writer.lastResultTrace(), 13);
    EXPECT_EQ (filesInMusic(), juce::StringArray ("reveivefft5.bin"));

    // 1 and 12, the first and last read, are kept.
    send ({resultHeader (1, 1400), marker (187), resultHeader (12, 1400), marker (187)});
    EXPECT_EQ (filesInMusic(), juce::StringArray ("reveivefft1.bin", "reveivefft12.bin", "reveivefft5.bin"));
}

TEST_F (BlockWriterFixture, AFileThatCannotBeCreatedDropsItsRun)
{
    music.music().deleteRecursively();
    send ({marker (17), payload (56), resultHeader (4, 1400), payload (56)});
    EXPECT_FALSE (writer.hasOpenRun());
    EXPECT_EQ (writer.lastResultTrace(), 4);

    music.music().createDirectory();
    send ({payload (56), marker (85)});
    EXPECT_TRUE (filesInMusic().isEmpty());
}
// A run fills a hidden file that replaces the cache file when the unit ends
// the run, however it ends it; until then readers find the file as it was.
TEST_F (BlockWriterFixture, ACacheFileChangesOnlyWhenItsRunEnds)
{
    const struct
    {
        const char* ending;
        std::vector<juce::MemoryBlock> blocks;
    } cases[] = {
        {"85", {marker (85)}},
        {"187", {marker (187)}},
        {"the next opening marker", {marker (34), marker (85)}},
        {"a result header", {resultHeader (4, 1400), marker (187)}},
        {"the header of a result never read", {resultHeader (13, 1400), marker (187)}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ending);
        put ("reg", ints ({1, 2, 3}));

        send ({marker (17), payload (20), payload (20, 20)});
        EXPECT_TRUE (writer.hasOpenRun());
        EXPECT_TRUE (contents ("reg") == ints ({1, 2, 3}));

        writer.write (c.blocks.front());
        EXPECT_TRUE (contents ("reg") == payload (40));

        for (size_t i = 1; i < c.blocks.size(); ++i)
            writer.write (c.blocks[i]);

        EXPECT_FALSE (writer.hasOpenRun());
        EXPECT_TRUE (contents ("reg") == payload (40));
        EXPECT_FALSE (filesInMusic().joinIntoString (",").contains (".part")) << filesInMusic().joinIntoString (",");
    }
}

// A run the unit never ends (another unit was chosen, the window closed) is
// discarded: the cache file keeps what it held, or stays missing, and the
// blocks that follow outside a run of their own go nowhere.
TEST_F (BlockWriterFixture, ARunThatNeverEndsIsDiscarded)
{
    put ("psd_L.bin", ints ({7, 8}));

    for (const bool destroyed : {false, true})
    {
        SCOPED_TRACE (destroyed ? "destroyed" : "abandoned");
        {
            BlockWriter unit;
            unit.write (marker (119));
            unit.write (payload (1024));
            unit.write (resultHeader (5, 1400));
            unit.write (payload (1024, 1));
            EXPECT_EQ (filesInMusic().size(), 2);

            if (! destroyed)
            {
                unit.abandonRun();
                EXPECT_FALSE (unit.hasOpenRun());
                unit.write (payload (1024, 2));
                unit.write (marker (187));
                unit.abandonRun();
            }
        }

        EXPECT_TRUE (contents ("psd_L.bin") == payload (1024));
        EXPECT_EQ (filesInMusic(), juce::StringArray ("psd_L.bin"));
    }

    // A run into a file that held something.
    send ({marker (119), payload (100, 3)});
    writer.abandonRun();
    EXPECT_TRUE (contents ("psd_L.bin") == payload (1024));
    EXPECT_EQ (filesInMusic(), juce::StringArray ("psd_L.bin"));
}

// Links under the cache file's name or the run's hidden name are never
// written through: the device's data lands in the Music folder only.
TEST_F (BlockWriterFixture, LinksAreNeverWrittenThrough)
{
    const auto elsewhere = music.file ("kept/file");
    ASSERT_TRUE (elsewhere.getParentDirectory().createDirectory());

    for (const auto& linked : {juce::String ("reg"), BlockWriter::runPath ("reg")})
    {
        SCOPED_TRACE (linked);
        ASSERT_TRUE (elsewhere.replaceWithText ("kept"));
        music.file ("reg").deleteFile();
        ASSERT_TRUE (elsewhere.createSymbolicLink (music.file (linked), true));

        send ({marker (17), payload (56), marker (85)});

        EXPECT_EQ (elsewhere.loadFileAsString(), "kept");
        EXPECT_FALSE (music.file ("reg").isSymbolicLink());
        EXPECT_TRUE (contents ("reg") == payload (56));
        EXPECT_FALSE (music.file (BlockWriter::runPath ("reg")).exists());
    }
}

// A run that the disk does not take in full leaves the file as it was.
TEST_F (BlockWriterFixture, ARunTheDiskRefusesKeepsTheOldFile)
{
    put ("psd_R.bin", payload (100));
    {
        const FileSizeLimit fullDisk (4096);
        send ({marker (136)});

        for (int i = 0; i < 8; ++i)
            send ({payload (1024, i)});

        send ({marker (85)});
    }

    EXPECT_TRUE (contents ("psd_R.bin") == payload (100));
    EXPECT_EQ (filesInMusic(), juce::StringArray ("psd_R.bin"));
}

// A run whose file cannot be put in place when the unit ends it is handed
// back with its cache file and the reason, whatever stopped it: a full
// disk, its hidden file gone (removed by another program), or something
// put in the way of the rename. A run that is stored hands back nothing.
TEST_F (BlockWriterFixture, ARunThatCannotBeStoredIsHandedBackWithItsReason)
{
    const auto reg = music.file ("reg");
    const auto hidden = juce::File (BlockWriter::runPath (reg.getFullPathName()));

    const struct
    {
        const char* name;
        std::function<void()> meddle;
        juce::MemoryBlock ending;
    } cases[] = {
        {"its hidden file gone", [&] { hidden.deleteFile(); }, marker (85)},
        {"a folder in the way", [&] { reg.deleteFile(), reg.getChildFile ("x").create(); }, marker (85)},
        {"ended by the next opening marker", [&] { hidden.deleteFile(); }, marker (34)},
        {"ended by a result header", [&] { hidden.deleteFile(); }, resultHeader (3, 5)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        put ("reg", payload (56, 1));
        send ({marker (17), payload (56, 2)});
        c.meddle();

        const auto failed = writer.write (c.ending);
        ASSERT_TRUE (failed.has_value());
        EXPECT_EQ (juce::File (failed->cacheFile), reg);
        EXPECT_TRUE (failed->reason.isNotEmpty());

        writer.abandonRun();
        reg.deleteRecursively();
    }

    // A full disk: the run's blocks are taken, its end is refused.
    put ("psd_R.bin", payload (100));
    {
        const FileSizeLimit fullDisk (4096);
        send ({marker (136)});

        for (int i = 0; i < 8; ++i)
            send ({payload (1024, i)});

        const auto failed = writer.write (marker (85));
        ASSERT_TRUE (failed.has_value());
        EXPECT_EQ (juce::File (failed->cacheFile), music.file ("psd_R.bin"));
        EXPECT_EQ (failed->reason, juce::String (std::strerror (EFBIG)));
    }

    // Stored: nothing to tell, at any end.
    for (const auto& ending : {marker (85), marker (187), marker (34), resultHeader (3, 5)})
    {
        send ({marker (17), payload (56)});
        EXPECT_FALSE (writer.write (ending).has_value());
        writer.abandonRun();
    }
}

// Something that cannot be cleared at a run's hidden name (a folder, with
// a file in it) stops no run of that file: another hidden name is taken,
// the folder is left as it is, and its runs' hidden files go at start.
TEST_F (BlockWriterFixture, AFolderAtTheHiddenNameStopsNoRun)
{
    for (int inTheWay = 1; inTheWay <= BlockWriter::otherRunPaths; ++inTheWay)
    {
        SCOPED_TRACE (inTheWay);

        for (int k = 0; k < inTheWay; ++k)
            ASSERT_TRUE (juce::File (BlockWriter::runPath (music.file ("reg").getFullPathName(), k))
                             .getChildFile ("kept")
                             .create());

        send ({marker (17), payload (56, inTheWay), marker (85)});
        EXPECT_TRUE (contents ("reg") == payload (56, inTheWay));

        for (int k = 0; k < inTheWay; ++k)
            EXPECT_TRUE (juce::File (BlockWriter::runPath (music.file ("reg").getFullPathName(), k))
                             .getChildFile ("kept")
                             .exists());
    }

    // A run left in another hidden name goes at start, as one at the first does.
    const auto last =
        juce::File (BlockWriter::runPath (music.file ("psd_L.bin").getFullPathName(), BlockWriter::otherRunPaths));
    ASSERT_TRUE (last.replaceWithText ("left"));
    BlockWriter::removeLeftRuns();
    EXPECT_FALSE (last.exists());
}

// A peer may send any number of blocks: each file stops at its ceiling.
// A block that would take it past the ceiling keeps the part that fits, the
// rest of its run is dropped, and the run still ends on its closing marker.
TEST_F (BlockWriterFixture, EachFileKeepsWhatFitsUnderItsCeiling)
{
    const struct
    {
        juce::MemoryBlock opening;
        const char* name;
        size_t blockSize;
        int blocks;
        size_t expectedSize;
    } cases[] = {
        {marker (119), "psd_L.bin", 60000, 100, 1024 * 1024},
        {marker (136), "psd_R.bin", 1024, 1100, 1024 * 1024},
        {marker (17), "reg", 56, 3, 56},
        {marker (17), "reg", 60, 1, 56},
        {marker (17), "reg", 20, 4, 56},
        {marker (34), "cross", 432, 3, 864},
        {marker (51), "amplitude", 1000, 40, 32768},
        {marker (102), "despoint", 524, 2, 524},
        {resultHeader (3, 1400), "reveivefft3.bin", 1400, 5, 8 + 4 * 1400},
        {resultHeader (11, 1400), "reveivefft11.bin", 60000, 10, 8 + 4 * 1400},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.name) + ", " + std::to_string (c.blocks) + " x " + std::to_string (c.blockSize));
        send ({c.opening});

        // A result file starts with the header's number and count.
        juce::MemoryBlock sent;
        if (c.opening.getSize() == 12)
            sent.append (static_cast<const char*> (c.opening.getData()) + 4, 8);

        for (int i = 0; i < c.blocks; ++i)
        {
            const auto block = payload (c.blockSize, i);
            writer.write (block);

            if (sent.getSize() < c.expectedSize)
                sent.append (block.getData(), block.getSize());
        }

        EXPECT_TRUE (writer.hasOpenRun());
        send ({marker (85)});
        EXPECT_EQ (CacheFiles::maxBytes (c.name), 4 * ((c.expectedSize + 3) / 4));

        const auto file = contents (c.name);
        EXPECT_EQ (file.getSize(), c.expectedSize);
        EXPECT_EQ (std::memcmp (file.getData(), sent.getData(), juce::jmin (file.getSize(), c.expectedSize)), 0);
    }

    // The next run starts afresh.
    send ({marker (17), payload (8, 1), marker (85)});
    EXPECT_TRUE (contents ("reg") == payload (8, 1));
}

// A FIFO, a device or a directory under a cache file's name is never
// opened (the FIFO would block the message thread until a reader came):
// the run's blocks are passed over and the thing stays as it was. A link
// (here to /dev/zero) is replaced by the run, as every link there is.
TEST_F (BlockWriterFixture, WhatIsNoRegularFileIsPassedOver)
{
    for (const auto kind : OddFile::allKinds)
    {
        SCOPED_TRACE (OddFile::nameOf (kind));
        const auto at = music.file ("psd_L.bin");
        const OddFile odd (at, kind, OddFile::Use::writing);
        ASSERT_TRUE (odd.wasMade());

        const auto isLink = at.isSymbolicLink();
        send ({marker (119)});
        EXPECT_EQ (writer.hasOpenRun(), isLink);
        send ({payload (1024), marker (85)});

        EXPECT_FALSE (odd.blockedSomeone());
        EXPECT_EQ (at.isDirectory(), kind == OddFile::Kind::directory);
        EXPECT_FALSE (at.isSymbolicLink());
        EXPECT_EQ (at.existsAsFile(), kind != OddFile::Kind::directory);
        if (isLink)
        {
            EXPECT_TRUE (contents ("psd_L.bin") == payload (1024));
        }

        ::unlink (at.getFullPathName().toRawUTF8());

        // The other files are written as ever.
        send ({marker (136), payload (1024), marker (85)});
        EXPECT_TRUE (contents ("psd_R.bin") == payload (1024));
    }
}

// A run keeps the cache file's mode, owner and group, as every replaced file does.
TEST_F (BlockWriterFixture, ARunKeepsTheCacheFilesModeOwnerAndGroup)
{
    put ("reg", payload (56));
    const auto path = music.file ("reg").getFullPathName();
    ASSERT_EQ (::chmod (path.toRawUTF8(), 0640), 0);
    const auto asRoot = ::geteuid() == 0;

    if (asRoot)
    {
        ASSERT_EQ (::chown (path.toRawUTF8(), InChildProcess::otherUser, InChildProcess::otherGroup), 0);
    }

    send ({marker (17), payload (56, 1), marker (85)});

    struct stat st
    {
    };
    ASSERT_EQ (::stat (path.toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 07777, 0640u);
    EXPECT_TRUE (contents ("reg") == payload (56, 1));

    if (asRoot)
    {
        EXPECT_EQ (st.st_uid, InChildProcess::otherUser);
        EXPECT_EQ (st.st_gid, InChildProcess::otherGroup);
    }
}

// A cache file the user may not write keeps what it holds: its run is
// dropped, as an open of it for writing would fail.
TEST_F (BlockWriterFixture, ACacheFileTheUserMayNotWriteDropsItsRun)
{
    put ("reg", payload (56));
    ASSERT_EQ (::chmod (music.file ("reg").getFullPathName().toRawUTF8(), 0400), 0);

    for (const auto& folder : {music.music().getParentDirectory(), music.music()})
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);

    const auto report = InChildProcess::asOtherUser (
        []() -> juce::String
        {
            BlockWriter unit;
            unit.write (marker (17));
            const auto began = unit.hasOpenRun();
            unit.write (payload (56, 1));
            unit.write (marker (85));
            return began ? "a run began" : "";
        });

    EXPECT_EQ (report, "");
    EXPECT_TRUE (contents ("reg") == payload (56));
    EXPECT_EQ (filesInMusic(), juce::StringArray ("reg"));
}

// A link put under the hidden name while a run begins is never written
// through: the hidden file is made for the run alone, or the run is dropped.
TEST_F (BlockWriterFixture, ALinkPlantedAtTheHiddenNameIsNeverWrittenThrough)
{
    const auto elsewhere = music.file ("kept/file");
    ASSERT_TRUE (elsewhere.getParentDirectory().createDirectory());
    ASSERT_TRUE (elsewhere.replaceWithText ("kept"));
    const auto hidden = BlockWriter::runPath (music.file ("reg").getFullPathName()).toStdString();
    const auto target = elsewhere.getFullPathName().toStdString();

    std::atomic<bool> stop{false};
    std::thread planter (
        [&]
        {
            while (! stop)
                ::symlink (target.c_str(), hidden.c_str());
        });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);

    for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < deadline; ++i)
        send ({marker (17), payload (56, i), marker (85)});

    stop = true;
    planter.join();

    EXPECT_EQ (elsewhere.loadFileAsString(), "kept");
    EXPECT_FALSE (music.file ("reg").isSymbolicLink());
}

// The hidden run files of the cache names, left by an application that was
// killed, go; any other hidden file stays.
TEST_F (BlockWriterFixture, LeftRunsAreRemoved)
{
    const juce::StringArray left{
        ".reg.part",       ".cross.part",     ".amplitude.part",       ".despoint.part",
        ".psd_L.bin.part", ".psd_R.bin.part", ".reveivefft1.bin.part", ".reveivefft12.bin.part"};

    for (const auto& name : left)
        put (name, payload (8));

    put (".notes.part", payload (8));
    put (".reveivefft13.bin.part", payload (8));
    put ("reg", payload (56));

    BlockWriter::removeLeftRuns();
    EXPECT_EQ (filesInMusic(), juce::StringArray (".notes.part", ".reveivefft13.bin.part", "reg"));
}
} // namespace
