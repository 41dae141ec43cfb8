/*
 * Builds the byte blocks of an upload. marker makes one 4-byte word. wordBlocks writes int32 words
 * little-endian and passes the bytes to dataBlocks, which cuts them into 1024-byte blocks.
 * dataBlocks then reshapes a last remainder that looksLikeControlBlock would mistake for a marker
 * or a result header.
 */
#include "link/UploadFraming.h"

#include "link/BlockMarkers.h"
#include "link/CacheWords.h"

juce::MemoryBlock UploadFraming::marker (int value)
{
    // Little-endian on any host: the value 1 gives the bytes 01 00 00 00.
    const auto word = juce::ByteOrder::swapIfBigEndian ((juce::uint32)value);
    return juce::MemoryBlock (&word, sizeof (word));
}

std::vector<juce::MemoryBlock> UploadFraming::dataBlocks (const juce::MemoryBlock& data)
{
    std::vector<juce::MemoryBlock> blocks;
    const auto* bytes = static_cast<const char*> (data.getData());

    // For example, 2052 bytes give blocks of 1024, 1024 and 4.
    for (size_t start = 0; start < data.getSize(); start += blockSize)
        blocks.emplace_back (bytes + start, juce::jmin (blockSize, data.getSize() - start));

    // A remainder shaped like a control block takes the last word of the
    // block before it: the device appends both, so it stores the same bytes.
    if (blocks.size() >= 2 && looksLikeControlBlock (blocks.back()))
    {
        auto& before = blocks[blocks.size() - 2];
        const auto keep = before.getSize() - 4;
        juce::MemoryBlock last (static_cast<const char*> (before.getData()) + keep, 4);
        last.append (blocks.back().getData(), blocks.back().getSize());
        before.setSize (keep);
        blocks.back() = std::move (last);
    }

    return blocks;
}

std::vector<juce::MemoryBlock> UploadFraming::wordBlocks (const juce::int32* words, size_t count)
{
    // The size given is only a starting reservation.
    juce::MemoryOutputStream bytes (4 * count);

    for (size_t i = 0; i < count; ++i)
        bytes.writeInt (words[i]); // little-endian

    return dataBlocks (bytes.getMemoryBlock());
}

bool UploadFraming::looksLikeControlBlock (const juce::MemoryBlock& block)
{
    if (block.getSize() == 4)
        return true;

    // A 12-byte block counts only when its first word, as CacheWords::at reads it, is the
    // result-header marker.
    return block.getSize() == 12 && CacheWords::at (block.getData(), 0) == BlockMarkers::resultHeader;
}
