#include "link/CacheWords.h"

#include <cstdio>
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
    auto* f = std::fopen (path.toRawUTF8(), "rb");

    if (f == nullptr)
        return std::nullopt;

    juce::MemoryBlock bytes (maxBytes);
    const auto got = maxBytes > 0 ? std::fread (bytes.getData(), 1, maxBytes, f) : 0;
    std::fclose (f);

    bytes.setSize (got);
    return bytes;
}

std::optional<std::vector<juce::int32>> CacheWords::readFile (const juce::String& path, std::size_t maxWords)
{
    auto* f = std::fopen (path.toRawUTF8(), "rb");

    if (f == nullptr)
        return std::nullopt;

    std::vector<juce::int32> words;
    char bytes[4096];

    while (words.size() < maxWords)
    {
        const auto wanted = 4 * std::min (sizeof (bytes) / 4, maxWords - words.size());
        const auto got = std::fread (bytes, 1, wanted, f);

        for (std::size_t i = 0; i + 4 <= got; i += 4)
            words.push_back (at (bytes + i, 0));

        // A short read ends the file; its 1 to 3 trailing bytes are dropped.
        if (got < wanted)
            break;
    }

    std::fclose (f);
    return words;
}
