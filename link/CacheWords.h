#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

// The cache files are arrays of 32-bit words, least significant byte first,
// whatever the machine; every reader of them takes its words from here.
namespace CacheWords
{
// Word `index` of `bytes`, as a signed int.
juce::int32 at (const void* bytes, std::size_t index);

// Word `index` of `bytes`, its bits read as a float.
float floatAt (const void* bytes, std::size_t index);

// The first `maxBytes` bytes of a file, or all of a shorter one, and never
// more than the file's ceiling (CacheFiles::maxBytesOfPath); nothing when
// the path is not a regular file or cannot be opened.
std::optional<juce::MemoryBlock> readBytes (const juce::String& path, std::size_t maxBytes);

// The whole words of a file (1 to 3 trailing bytes are dropped), at most
// `maxWords` of them and never more than the file's ceiling; nothing when
// the path is not a regular file or cannot be opened.
std::optional<std::vector<juce::int32>> readFile (const juce::String& path, std::size_t maxWords = SIZE_MAX);
} // namespace CacheWords
