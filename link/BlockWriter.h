#pragma once

#include "io/FileReplacer.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Writes the device's data blocks into the cache files of the Music folder.
// A 4-byte block is a marker that opens or closes a cache file, a 12-byte
// block that starts with the result-header marker is the header of a
// measured result (kept only for TraceNumbers::isKept), and every other
// block is payload of the run being filled, up to the file's ceiling
// (CacheFiles::maxBytes).
//
// A run goes into a hidden file beside its cache file, which takes the cache
// file's place in one rename when the unit ends the run (an end marker, or
// its next opening marker or header), as FileReplacer writes every file:
// readers only ever see complete runs, a run that is cut off otherwise
// leaves the cache file as it was, a link under the cache file's name is
// replaced, and a cache file the user may not write is left alone (its run
// is dropped). Where the folder takes no new file, the run is gathered in
// memory and written into the cache file in place when it ends (see
// FileReplacer). A run the unit ended whose file could not be put in place
// is handed back with the reason, for the user to be told.
class BlockWriter
{
public:
    // A run the unit ended that did not reach its cache file.
    struct FailedRun
    {
        juce::String cacheFile;
        juce::String reason;
    };

    // A writer that goes with a run open leaves no file behind (the run's
    // new file goes with it); ending runs is the receiver's to decide.
    BlockWriter() = default;

    // One received block; the run it ended, when that run's file could not
    // be put in place.
    std::optional<FailedRun> write (const void* data, size_t size);
    std::optional<FailedRun> write (const juce::MemoryBlock& block) { return write (block.getData(), block.getSize()); }

    // Discards the open run, if any: its cache file keeps what it held, and
    // blocks that follow outside a run of their own are dropped.
    void abandonRun();

    // The trace number of the last result header (0 before the first), also
    // of one whose result is not kept.
    int lastResultTrace() const noexcept { return resultTrace; }

    // True while a run is open.
    bool hasOpenRun() const noexcept { return fpin != nullptr; }

    // The cache file the open run is to replace (empty while none is open).
    juce::String getRunTarget() const { return hasOpenRun() ? target : juce::String(); }

    // Removes the hidden run files of every cache file, left by an
    // application that could not end its runs (killed, a power cut).
    static void removeLeftRuns();

    // The cache file a marker opens, or an empty name for markers that open none.
    static juce::String cacheNameForMarker (int marker);

    // Where the run of the cache file at `path` is gathered: a hidden name in
    // the same folder, so that the rename never crosses file systems. Where
    // something that cannot be cleared stands at that name (a folder), the
    // next of a few others is taken; `other` counts them from 1.
    static juce::String runPath (const juce::String& path, int other = 0);
    static constexpr int otherRunPaths = 3;

private:
    void startRun (const juce::String& path);
    std::optional<FailedRun> finishRun();
    void append (const char* bytes, size_t size);

    std::unique_ptr<FileReplacer::Pending> fpin;
    juce::String target;
    size_t filled = 0, ceiling = 0;
    int resultTrace = 0;

    JUCE_DECLARE_NON_COPYABLE (BlockWriter)
};
