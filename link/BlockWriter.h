#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>

// Writes the device's data blocks into the cache files of the Music folder.
// A 4-byte block is a marker that opens or closes a cache file, a 12-byte
// block that starts with 170 is the header of a measured result (kept only
// for trace numbers 1 to 12), and every other block is payload appended to
// the file being filled, up to the file's ceiling (CacheFiles::maxBytes).
class BlockWriter
{
public:
    enum Marker
    {
        regMarker = 17,
        crossMarker = 34,
        amplitudeMarker = 51,
        closeMarker = 85,
        despointMarker = 102,
        psdLeftMarker = 119,
        psdRightMarker = 136,
        endOfResultMarker = 187,
        calibrationMarker = 204,
        resultHeaderWord = 170
    };

    BlockWriter() = default;
    ~BlockWriter();

    // One received block.
    void write (const void* data, size_t size);
    void write (const juce::MemoryBlock& block) { write (block.getData(), block.getSize()); }

    // The trace number of the last result header (0 before the first).
    int getDisplayMode() const noexcept { return displayMode; }

    // True while a cache file is being filled.
    bool isFilling() const noexcept { return fpin != nullptr; }

    // How many blocks have been handed to the writer so far: a reader that
    // sees the same count before and after it read a cache file read it
    // while nothing was written.
    juce::uint32 getBlockCount() const noexcept { return blocksWritten; }

    // The cache file a marker opens, or an empty name for markers that open none.
    static juce::String cacheNameForMarker (int marker);

    // The trace numbers whose results are kept: 1 to 5 the measuring points,
    // 11 and 12 the left and right results, and the numbers between.
    static constexpr int firstTrace = 1, lastTrace = 12;
    static bool isReadTrace (int n) noexcept { return n >= firstTrace && n <= lastTrace; }

private:
    void closeFile();
    void openFile (const juce::String& path);
    void append (const char* bytes, size_t size);

    FILE* fpin = nullptr;
    size_t filled = 0, ceiling = 0;
    int displayMode = 0;
    juce::uint32 blocksWritten = 0;

    JUCE_DECLARE_NON_COPYABLE (BlockWriter)
};
