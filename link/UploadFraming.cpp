#include "link/UploadFraming.h"

#include "link/BlockWriter.h"
#include "link/CacheWords.h"

juce::MemoryBlock UploadFraming::marker (int value)
{
    const auto word = juce::ByteOrder::swapIfBigEndian ((juce::uint32)value);
    return juce::MemoryBlock (&word, sizeof (word));
}

std::vector<juce::MemoryBlock> UploadFraming::dataBlocks (const juce::MemoryBlock& data)
{
    std::vector<juce::MemoryBlock> blocks;
    const auto* bytes = static_cast<const char*> (data.getData());

    for (size_t start = 0; start < data.getSize(); start += blockSize)
        blocks.emplace_back (bytes + start, juce::jmin (blockSize, data.getSize() - start));

    return blocks;
}

bool UploadFraming::looksLikeControlBlock (const juce::MemoryBlock& block)
{
    if (block.getSize() == 4)
        return true;

    return block.getSize() == 12 && CacheWords::at (block.getData(), 0) == BlockWriter::resultHeaderWord;
}
