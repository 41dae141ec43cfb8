#include <gtest/gtest.h>

#include "files/MicCalUpload.h"
#include "link/UploadFraming.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/OddFile.h"
#include "tests/support/TempMusicFolder.h"

#include <vector>

using namespace CacheBlocks;
using Outcome = MicCalUpload::Outcome;

namespace
{
// The blocks as "size:first word" (the word only for blocks of 4 bytes and more).
std::vector<std::string> describe (const std::vector<juce::MemoryBlock>& blocks)
{
    std::vector<std::string> lines;

    for (const auto& b : blocks)
    {
        auto line = std::to_string (b.getSize());
        if (b.getSize() >= 4)
            line += ":" + std::to_string ((juce::int32)juce::ByteOrder::littleEndianInt (b.getData()));
        lines.push_back (line);
    }

    return lines;
}

struct CalibrationFiles : ::testing::Test
{
    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto f = music.file (name);
        f.deleteFile();
        EXPECT_TRUE (f.create()); // writing no data would delete the file
        EXPECT_TRUE (bytes.isEmpty() || f.replaceWithData (bytes.getData(), bytes.getSize()));
        return f;
    }

    TempMusicFolder music;
};
} // namespace

TEST_F (CalibrationFiles, BytesGoOutAsTheyAreBetween204And85)
{
    struct Case
    {
        size_t size;
        std::vector<std::string> blocks;
        juce::int64 wholeBlocks;
    };

    // First words: payload() counts bytes up from 0, so a 1024-byte block starts 0x03020100.
    const Case cases[] = {
        {0, {"4:204", "4:85"}, 0},
        {2048, {"4:204", "1024:50462976", "1024:50462976", "4:85"}, 2},
        {1500, {"4:204", "1024:50462976", "476:50462976", "4:85"}, 1},
        {1, {"4:204", "1", "4:85"}, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.size) + " bytes");
        const auto data = payload (c.size);
        const MicCalUpload upload (write ("mic.txt", data));

        ASSERT_EQ (upload.getOutcome(), Outcome::ready);
        EXPECT_EQ (describe (upload.getBlocks()), c.blocks);
        EXPECT_EQ (upload.getWholeBlocks(), c.wholeBlocks);
        EXPECT_TRUE (upload.getAlertTitle().isEmpty());

        juce::MemoryBlock sent;
        const auto& blocks = upload.getBlocks();
        for (size_t i = 1; i + 1 < blocks.size(); ++i)
            sent.append (blocks[i].getData(), blocks[i].getSize());
        EXPECT_EQ (sent.toBase64Encoding(), data.toBase64Encoding());
    }
}

// A file of one block of 4 bytes, or of 12 starting with 170, would reach
// the device as a marker or a result header: it is refused whole. A longer
// file ending in such a piece is sent, its last block lengthened by the
// block before it, and the device stores every byte.
TEST_F (CalibrationFiles, OnlyAFileShapedLikeAMarkerOrHeaderIsRefused)
{
    juce::MemoryBlock header170 = payload (2048);
    header170.append (resultHeader (3, 1400).getData(), 12);
    juce::MemoryBlock twelveOther = payload (1024);
    twelveOther.append (ints ({5, 1, 2}).getData(), 12);

    const std::pair<juce::MemoryBlock, Outcome> cases[] = {
        {payload (4), Outcome::controlShapedBlock},
        {resultHeader (1, 2), Outcome::controlShapedBlock},
        {payload (1028), Outcome::ready},
        {payload (4096 + 4), Outcome::ready},
        {header170, Outcome::ready},
        {twelveOther, Outcome::ready},
        {payload (1027), Outcome::ready},
        {payload (1029), Outcome::ready},
    };

    int n = 0;
    for (const auto& [bytes, outcome] : cases)
    {
        SCOPED_TRACE ("case " + std::to_string (n++));
        const MicCalUpload upload (write ("mic.txt", bytes));
        EXPECT_EQ (upload.getOutcome(), outcome);

        if (outcome != Outcome::ready)
        {
            EXPECT_TRUE (upload.getBlocks().empty());
            EXPECT_EQ (upload.getAlertTitle(), "The file cannot be sent");
            EXPECT_TRUE (upload.getAlertText().contains ("Nothing was sent"));
            continue;
        }

        const auto& blocks = upload.getBlocks();
        juce::MemoryBlock sent;

        for (size_t i = 1; i + 1 < blocks.size(); ++i)
        {
            EXPECT_FALSE (UploadFraming::looksLikeControlBlock (blocks[i])) << "block " << i;
            sent.append (blocks[i].getData(), blocks[i].getSize());
        }

        EXPECT_EQ (sent.toBase64Encoding(), bytes.toBase64Encoding());
    }
}

TEST_F (CalibrationFiles, FilesThatCannotBeSentSayWhy)
{
    const auto limit = (size_t)MicCalUpload::maxFileSize;
    const auto atLimit = write ("at-limit.txt", payload (limit));
    const auto overLimit = write ("over-limit.txt", payload (limit + 1));

    // A path as long as allowed, counted in UTF-8 bytes (each "ü" is two).
    const auto base = music.music().getFullPathName() + "/";
    const auto pathOf = [&] (int bytes, const juce::String& filler)
    {
        juce::String p = base;
        while ((int)p.getNumBytesAsUTF8() + (int)filler.getNumBytesAsUTF8() <= bytes)
            p << filler;
        while ((int)p.getNumBytesAsUTF8() < bytes)
            p << "a";
        return juce::File (p);
    };

    struct Case
    {
        juce::File file;
        Outcome outcome;
        const char* title;
    };

    const Case cases[] = {
        {atLimit, Outcome::ready, ""},
        {overLimit, Outcome::tooLarge, "The file is too large"},
        {music.file ("gone.txt"), Outcome::missing, "The file doesn't exist"},
        {music.music(), Outcome::missing, "The file doesn't exist"},
        {pathOf (4095, "a"), Outcome::missing, "The file doesn't exist"},
        {pathOf (4096, "a"), Outcome::pathTooLong, "The file path is too long"},
        {pathOf (4096, juce::String::fromUTF8 ("\xc3\xbc")), Outcome::pathTooLong, "The file path is too long"},
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("case " + std::to_string (n++));
        const MicCalUpload upload (c.file);
        EXPECT_EQ (upload.getOutcome(), c.outcome);
        EXPECT_EQ (upload.getAlertTitle(), juce::String (c.title));
        EXPECT_EQ (upload.getBlocks().empty(), c.outcome != Outcome::ready);
    }
}

// The chooser hands over any name: a FIFO would hold the message thread
// until a writer came, /dev/zero would read as empty or without end. Both
// are files that cannot be opened (nothing is sent, no alert); a directory
// is no existing file.
TEST_F (CalibrationFiles, WhatIsNoRegularFileIsNotSent)
{
    for (const auto kind : OddFile::allKinds)
    {
        SCOPED_TRACE (OddFile::nameOf (kind));
        const auto at = music.file ("mic.txt");
        at.deleteFile();
        const OddFile odd (at, kind, OddFile::Use::reading);
        ASSERT_TRUE (odd.wasMade());

        const MicCalUpload upload (at);
        EXPECT_EQ (upload.getOutcome(), kind == OddFile::Kind::directory ? Outcome::missing : Outcome::cannotOpen);
        EXPECT_TRUE (upload.getBlocks().empty());
        EXPECT_FALSE (odd.blockedSomeone());
    }

    // A link to a regular file is that file.
    const auto data = payload (1500);
    const auto target = write ("target.txt", data);
    const auto link = music.file ("link.txt");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    const MicCalUpload upload (link);
    ASSERT_EQ (upload.getOutcome(), Outcome::ready);
    EXPECT_EQ (describe (upload.getBlocks()),
               (std::vector<std::string>{"4:204", "1024:50462976", "476:50462976", "4:85"}));
}
