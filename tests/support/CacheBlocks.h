#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <initializer_list>

// Little-endian blocks as the device sends them and as its cache files hold them.
namespace CacheBlocks
{
inline void appendInt (juce::MemoryBlock& b, juce::int32 v)
{
    const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32)v);
    b.append (&le, 4);
}

inline void appendFloat (juce::MemoryBlock& b, float v)
{
    juce::uint32 bits;
    std::memcpy (&bits, &v, 4);
    appendInt (b, (juce::int32)bits);
}

inline juce::MemoryBlock ints (std::initializer_list<juce::int32> words)
{
    juce::MemoryBlock b;
    for (auto w : words)
        appendInt (b, w);
    return b;
}

inline juce::MemoryBlock marker (juce::int32 value)
{
    return ints ({value});
}

inline juce::MemoryBlock resultHeader (juce::int32 trace, juce::int32 count)
{
    return ints ({170, trace, count});
}

// size bytes counting up from first, so that order and position show in a file.
inline juce::MemoryBlock payload (size_t size, int first = 0)
{
    juce::MemoryBlock b (size);
    for (size_t i = 0; i < size; ++i)
        b[i] = (char)(first + (int)i);
    return b;
}

// A "despoint" block: n, From, To, then the values as given.
inline juce::MemoryBlock despoint (juce::int32 n, float from, float to, std::initializer_list<float> values)
{
    juce::MemoryBlock b;
    appendInt (b, n);
    appendFloat (b, from);
    appendFloat (b, to);
    for (auto v : values)
        appendFloat (b, v);
    return b;
}
} // namespace CacheBlocks
