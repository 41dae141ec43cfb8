#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Every file the application reads lies in folders the user (or
// anyone with access to them) controls: a FIFO there would block the thread
// that opens it for good, a device file such as /dev/zero would read for
// ever, and a directory reads as empty. So files are opened only when they
// are regular files (after following links), without ever blocking, and
// read no further than the caller's ceiling; anything else counts as a file
// that cannot be opened.
namespace RegularFile
{
struct Contents
{
    juce::MemoryBlock bytes;

    // True when the file holds more than the ceiling; `bytes` then holds
    // the first `maxBytes` of it.
    bool longer = false;
};

// The first `maxBytes` bytes of a regular file, or all of a shorter one;
// nothing when the path is not a regular file or cannot be opened.
std::optional<Contents> read (const juce::String& path, std::size_t maxBytes);

// True when the path names a regular file (after following links).
bool isRegular (const juce::String& path);
} // namespace RegularFile
