#pragma once

#include "io/FileReplacer.h"

#include <juce_core/juce_core.h>

#include <memory>

// Writes the device's data blocks into the cache files of the Music folder.
// A 4-byte block is a marker that opens or closes a cache file, a 12-byte
// block that starts with BlockMarkers::resultHeader heads a measured result (kept only
// for trace numbers 1 to 12), and every other block is payload of the run
// being filled, up to the file's ceiling (CacheFiles::maxBytes).
//
// A run goes into a hidden file beside its cache file, which takes the cache
// file's place in one rename when the unit ends the run (endOfRun, endOfResult, or its next
// opening marker or header), as FileReplacer writes every file: readers only
// ever see complete runs, a run that is cut off otherwise leaves the cache
// file as it was, a link under the cache file's name is replaced, and a
// cache file the user may not write is left alone (its run is dropped).
class BlockWriter
{
public:
    // A writer that goes with a run open leaves no file behind (the run's
    // new file goes with it); ending runs is the receiver's to decide.
    BlockWriter() = default;

    // One received block.
    void write (const void* data, size_t size);
    void write (const juce::MemoryBlock& block) { write (block.getData(), block.getSize()); }

    // Discards the open run, if any: its cache file keeps what it held, and
    // blocks that follow outside a run of their own are dropped.
    void abandonRun();

    // The trace number of the last result header (0 before the first), also
    // of one whose result is not kept.
    int getDisplayMode() const noexcept { return displayMode; }

    // True while a run is open.
    bool isFilling() const noexcept { return fpin != nullptr; }

    // The cache file the open run is to replace (empty while none is open).
    juce::String getRunTarget() const { return isFilling() ? target : juce::String(); }

    // Removes the hidden run files of every cache file, left by an
    // application that could not end its runs (killed, a power cut).
    static void removeLeftRuns();

    // The cache file a marker opens, or an empty name for markers that open none.
    static juce::String cacheNameForMarker (int marker);

    // Where the run of the cache file at `path` is gathered: a hidden name in
    // the same folder, so that the rename never crosses file systems.
    static juce::String runPath (const juce::String& path);

    // The trace numbers whose results are kept: 1 to 5 the measuring points,
    // 11 and 12 the left and right results, and the numbers between.
    static constexpr int firstTrace = 1, lastTrace = 12;
    static bool isReadTrace (int n) noexcept { return n >= firstTrace && n <= lastTrace; }

private:
    void startRun (const juce::String& path);
    void finishRun();
    void append (const char* bytes, size_t size);

    std::unique_ptr<FileReplacer::Pending> fpin;
    juce::String target;
    size_t filled = 0, ceiling = 0;
    int displayMode = 0;

    JUCE_DECLARE_NON_COPYABLE (BlockWriter)
};
