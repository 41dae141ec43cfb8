/*
 * Turns a read parameter file into the blocks sent to the device on load and into result
 * cache-file bytes. Tables and spectra each become a marker block, their words framed by
 * UploadFraming, and an end-of-run marker. A result becomes a three-word header, the tail of its
 * zero-filled buffer and an end-of-result marker.
 */
#include "files/ParameterUpload.h"

#include "link/BlockMarkers.h"
#include "link/CacheFiles.h"
#include "link/UploadFraming.h"

namespace
{
void append (std::vector<juce::MemoryBlock>& blocks, const juce::int32* words, size_t count)
{
    for (auto& block : UploadFraming::wordBlocks (words, count))
        blocks.push_back (std::move (block));
}

void appendRun (std::vector<juce::MemoryBlock>& blocks, int marker, const std::vector<juce::int32>& words)
{
    blocks.push_back (UploadFraming::marker (marker));
    append (blocks, words.data(), words.size());
    blocks.push_back (UploadFraming::marker (BlockMarkers::endOfRun));
}
} // namespace

std::vector<juce::int32> ParameterUpload::resultBuffer (const ParameterFileReader::Result& result)
{
    std::vector<juce::int32> buffer (CacheFiles::resultWords);

    // The reader keeps only indexes below resultWords, so each write lands inside the buffer. When
    // two elements name one index, the later one in the document wins.
    for (const auto& [index, word] : result.words)
        buffer[(size_t)index] = word;

    return buffer;
}

juce::MemoryBlock ParameterUpload::resultFileBytes (const ParameterFileReader::Result& result)
{
    juce::MemoryOutputStream bytes (4 * result.words.size());

    // Words are written in document order, not by index, so gaps are not filled with zeros and
    // repeated indexes are both kept.
    for (const auto& entry : result.words)
        bytes.writeInt (entry.second); // little-endian

    return bytes.getMemoryBlock();
}

std::vector<juce::MemoryBlock> ParameterUpload::resultBlocks (const ParameterFileReader::Result& result)
{
    const auto buffer = resultBuffer (result);
    constexpr auto values = CacheFiles::resultValues;
    const juce::int32 header[] = {BlockMarkers::resultHeader, result.number, (juce::int32)values};

    std::vector<juce::MemoryBlock> blocks;
    juce::MemoryOutputStream headerBlock;

    for (auto word : header)
        headerBlock.writeInt (word);

    blocks.push_back (headerBlock.getMemoryBlock());
    // Only the last `values` words of the buffer are sent. The words before them are the ones the
    // header's number and count stand in for.
    append (blocks, buffer.data() + CacheFiles::resultWords - values, values);
    blocks.push_back (UploadFraming::marker (BlockMarkers::endOfResult));
    return blocks;
}

std::vector<juce::MemoryBlock> ParameterUpload::tableBlocks (const ParameterFileReader::Contents& contents)
{
    std::vector<juce::MemoryBlock> blocks;
    appendRun (blocks, BlockMarkers::reg, contents.reg);
    appendRun (blocks, BlockMarkers::cross, contents.cross);
    appendRun (blocks, BlockMarkers::amplitude, contents.amp);
    appendRun (blocks, BlockMarkers::leftSpectrum, contents.psdl);
    appendRun (blocks, BlockMarkers::rightSpectrum, contents.psdr);
    return blocks;
}
