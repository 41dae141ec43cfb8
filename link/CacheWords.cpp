#include "link/CacheWords.h"

#include "io/RegularFile.h"
#include "link/CacheFiles.h"

#include <cstring>

juce::int32 CacheWords::at (const void* bytes, std::size_t index)
{
    return (juce::int32)juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes) + 4 * index);
}

float CacheWords::floatAt (const void* bytes, std::size_t index)
{
    const auto bits = juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes) + 4 * index);
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

std::optional<juce::MemoryBlock> CacheWords::readBytes (const juce::String& path, std::size_t maxBytes)
{
    // Only a regular file, and never past its ceiling: a FIFO or a device
    // under a cache file's name must not hold up the thread that reads it.
    auto contents = RegularFile::read (path, juce::jmin (maxBytes, CacheFiles::maxBytesOfPath (path)));

    if (! contents.has_value())
        return std::nullopt;

    return std::move (contents->bytes);
}

std::optional<std::vector<juce::int32>> CacheWords::readFile (const juce::String& path, std::size_t maxWords)
{
    const auto bytes = readBytes (path, juce::jmin (maxWords, CacheFiles::maxBytesOfPath (path) / 4) * 4);

    if (! bytes.has_value())
        return std::nullopt;

    // 1 to 3 trailing bytes are dropped.
    std::vector<juce::int32> words (bytes->getSize() / 4);

    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = at (bytes->getData(), i);

    return words;
}
