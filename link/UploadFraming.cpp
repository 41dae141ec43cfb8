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
    constexpr size_t wordsPerBlock = blockSize / 4;
    std::vector<size_t> sizes (count / wordsPerBlock, wordsPerBlock);

    if (count % wordsPerBlock != 0)
        sizes.push_back (count % wordsPerBlock);

    const auto lastIsControl = [&]
    {
        const auto last = sizes.back();
        return last == 1 || (last == 3 && words[count - 3] == BlockWriter::resultHeaderWord);
    };

    if (sizes.size() >= 2 && lastIsControl())
    {
        --sizes[sizes.size() - 2];
        ++sizes.back();
    }

    std::vector<juce::MemoryBlock> blocks;
    size_t start = 0;

    for (auto size : sizes)
    {
        juce::MemoryOutputStream block (4 * size);

        for (size_t i = start; i < start + size; ++i)
            block.writeInt (words[i]); // little-endian

        blocks.push_back (block.getMemoryBlock());
        start += size;
    }

    return blocks;
}

bool UploadFraming::looksLikeControlBlock (const juce::MemoryBlock& block)
{
    if (block.getSize() == 4)
        return true;

    return block.getSize() == 12 && CacheWords::at (block.getData(), 0) == BlockWriter::resultHeaderWord;
}
