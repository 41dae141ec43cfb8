/*
 * Checks that a register cache of fourteen 32-bit words decodes into a master gain in decibels, a
 * crossover mode id, a mic gain and four band mutes, and that reading one from a file gives
 * nothing when the data is short, missing or not a regular file. The helpers build the word block
 * with chosen values in words 3, 9, 10 and 12 and fixed fillers elsewhere, so each test varies
 * only the fields it checks. The last test runs both the register and the despoint reader over
 * every OddFile kind.
 */
#include <gtest/gtest.h>

#include "link/DespointCache.h"
#include "link/RegisterCache.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/OddFile.h"
#include "tests/support/TempMusicFolder.h"

#include <cstring>
#include <functional>

namespace
{
// Copies the float's four bytes into an int so the block holds its exact bit pattern; memcpy
// avoids the undefined behaviour of reading a float through an int pointer.
juce::int32 floatBits (float f)
{
    juce::int32 bits;
    std::memcpy (&bits, &f, 4);
    return bits;
}

juce::MemoryBlock registerWords (float gain, juce::int32 w9, juce::int32 w10, juce::int32 w12)
{
    // Fourteen words, 56 bytes: the gain's bits at index 3, and w9, w10 and w12 at indices 9, 10
    // and 12; no assertion depends on the other fillers.
    return CacheBlocks::ints ({11, 22, 33, floatBits (gain), 44, 55, 66, 77, 88, w9, w10, 111, w12, 133});
}

TEST (RegisterCache, FourteenWordsGiveGainModeMicGainAndMutes)
{
    // Word 9 holds 48 plus a configuration code, and code 12 is expected to give mode id 2. The
    // mute word 0b1010 sets bits 1 and 3, so bands 1 and 3 read as muted, lowest bit first.
    const auto words = registerWords (0.5f, 48 + 12, 150, 0b1010);
    const auto reg = RegisterCache::fromBytes (words.getData(), words.getSize());

    ASSERT_TRUE (reg.has_value());
    // The gain word is a linear factor read back as 20·log10 of it, so 0.5 gives about -6.02 dB;
    // the fallback of 99 makes a missing value fail.
    EXPECT_FLOAT_EQ (reg->masterGainDb.value_or (99.0f), 20.0f * std::log10 (0.5f));
    EXPECT_EQ (reg->crossoverModeId.value_or (-1), 2);
    // Word 10 is expected to come back unchanged as the mic gain.
    EXPECT_EQ (reg->micGain, 150.0f);
    EXPECT_EQ (reg->bandMutes, (std::array<bool, 4>{false, true, false, true}));
}

TEST (RegisterCache, UnknownConfigurationAndUnusableGainAreLeftOut)
{
    const struct
    {
        float gain;
        juce::int32 w9;
        bool hasGain, hasMode;
    } cases[] = {
        {1.0f, 48 + 2, true, false},    // code 2 is not in the table
        {1.0f, 47, true, false},        // negative code
        {1.0f, INT32_MIN, true, false}, // garbage word, no overflow
        {0.0f, 48, false, true},        // no finite level from a factor of 0
        {-1.0f, 48, false, true},       // nor from a negative one
        {std::nanf (""), 48 + 15, false, true},
    };

    for (const auto& c : cases)
    {
        // Mic gain and mutes stay fixed and only the gain and word 9 vary, so a left-out field can
        // only come from them.
        const auto words = registerWords (c.gain, c.w9, 190, 0);
        const auto reg = RegisterCache::fromBytes (words.getData(), words.getSize());
        ASSERT_TRUE (reg.has_value());
        EXPECT_EQ (reg->masterGainDb.has_value(), c.hasGain) << c.gain;
        EXPECT_EQ (reg->crossoverModeId.has_value(), c.hasMode) << c.w9;
    }
}

TEST (RegisterCache, ShortOrMissingFileRestoresNothing)
{
    // The folder is fresh and "reg" does not exist yet, so the first read covers a missing file.
    TempMusicFolder music;
    const auto words = registerWords (1.0f, 48, 190, 15);

    // 55 bytes is one short of the 56 that fourteen words need.
    EXPECT_FALSE (RegisterCache::fromBytes (words.getData(), 55).has_value());
    EXPECT_FALSE (RegisterCache::fromBytes (nullptr, 0).has_value());
    EXPECT_FALSE (RegisterCache::read (music.file ("reg").getFullPathName()).has_value());

    // Thirteen words, 52 bytes, on disk: too short to restore.
    music.file ("reg").replaceWithData (words.getData(), 13 * 4);
    EXPECT_FALSE (RegisterCache::read (music.file ("reg").getFullPathName()).has_value());

    // Words past the fourteenth are not read.
    auto longer = words;
    longer.append ("extra words", 11);
    music.file ("reg").replaceWithData (longer.getData(), longer.getSize());
    const auto reg = RegisterCache::read (music.file ("reg").getFullPathName());
    ASSERT_TRUE (reg.has_value());
    // Word 12 is 15, with all four low bits set, so every band reads muted; the 11 extra bytes
    // changed nothing.
    EXPECT_EQ (reg->bandMutes, (std::array<bool, 4>{true, true, true, true}));
}
// R,K reads both caches: neither reader may hang the message thread on a
// FIFO, read /dev/zero as a cache, or take a directory for an empty file.
TEST (RestoredCaches, WhatIsNoRegularFileRestoresNothing)
{
    // Each entry pairs a cache file name with a call that tells whether that cache's reader
    // restored anything from the path.
    const struct
    {
        const char* name;
        std::function<bool (const juce::String& path)> restores;
    } caches[] = {
        {"reg", [] (const juce::String& path) { return RegisterCache::read (path).has_value(); }},
        {"despoint", [] (const juce::String& path) { return DespointCache::read (path).has_value(); }},
    };

    TempMusicFolder music;

    for (const auto& cache : caches)
    {
        for (const auto kind : OddFile::allKinds)
        {
            // Puts the cache and kind names on every failure reported inside this iteration.
            SCOPED_TRACE (juce::String (cache.name) + ", " + OddFile::nameOf (kind));
            // Puts one odd kind in the cache file's place, set up for reading; ASSERT ends the
            // loop if it could not be made, since the check would then test nothing.
            const OddFile odd (music.file (cache.name), kind, OddFile::Use::reading);
            ASSERT_TRUE (odd.wasMade());
            EXPECT_FALSE (cache.restores (music.file (cache.name).getFullPathName()));
            EXPECT_FALSE (odd.blockedSomeone());
        }
    }
}
} // namespace
