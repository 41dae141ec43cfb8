#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// Saves a file so that a failure never costs what it held: the new content
// goes into a temporary file beside it, which takes its place in one rename
// once everything is on disk. A symbolic link keeps pointing where it did
// (the file it leads to is the one replaced), and a replaced file keeps its
// permission bits, so a private file stays private.
class FileReplacer
{
public:
    // The file a save to `target` replaces: `target` itself, or the file its
    // symbolic links lead to (made there when it does not exist yet), found
    // the way the system finds it, so a ".." in a link climbs from the
    // folder the link really lies in; nothing when that is not a regular
    // file (a folder, a FIFO, a device), its folder cannot be reached, or
    // the links go round in a loop.
    static std::optional<juce::File> resolve (const juce::File& target);

    // Fills the temporary file; a failed result gives the save up.
    using Writer = std::function<juce::Result (juce::OutputStream&)>;

    // Writes `target` (see resolve) with `write`; on any failure the file
    // stays as it was, no temporary file is left, and the result names the
    // reason.
    static juce::Result replace (const juce::File& target, const Writer& write);

    // What became of a save that may write in place.
    struct Outcome
    {
        // False when nothing could be opened for writing: nothing changed.
        bool opened = false;
        juce::Result result = juce::Result::ok();
    };

    // As replace, but where no temporary file can be made beside the file
    // (a folder the user may not write to), the file itself is written from
    // its start, as fopen's "wb" does: made when missing, emptied when
    // there. A failure once it is open (a full disk) leaves it cut short.
    static Outcome replaceOrOverwrite (const juce::File& target, const Writer& write);

    // Puts a written file's data on the disk before the save counts as
    // done: fsync, unless a test has put a stand-in here.
    static int (*syncData) (int fileDescriptor);
};
