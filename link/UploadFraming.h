#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

// How the application cuts data it uploads into device data blocks: blocks
// of 1024 bytes and one shorter remainder, between 4-byte markers. The
// device takes a 4-byte block, or a 12-byte block that starts with
// BlockMarkers::resultHeader, as a marker or a result header, never as data.
class UploadFraming
{
public:
    static constexpr size_t blockSize = 1024;

    // A marker block: the value as one little-endian int32.
    static juce::MemoryBlock marker (int value);

    // The data in blocks of blockSize bytes, then the remainder if any.
    // Where that remainder would look like a control block (4 bytes, or 12
    // starting with BlockMarkers::resultHeader), the block before it gives
    // it its last 4 bytes.
    // Only data of exactly such a shape cannot be sent as data at all.
    static std::vector<juce::MemoryBlock> dataBlocks (const juce::MemoryBlock& data);

    // Words, least significant byte first, cut as dataBlocks cuts bytes: a
    // remainder of one word, or of three starting with the result header,
    // takes the last word of the block before it.
    static std::vector<juce::MemoryBlock> wordBlocks (const juce::int32* words, size_t count);

    // True for a block the device would not append as data.
    static bool looksLikeControlBlock (const juce::MemoryBlock& block);
};
