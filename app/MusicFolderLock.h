#pragma once

#include <juce_core/juce_core.h>

// Keeps a second application off the Music folder this one fills: an
// exclusive lock (flock) on the folder itself, held while this lives.
//
// The folder itself rather than a lock file in it: nothing is added to the
// user's folder, nothing can be left behind, and a user who deletes a lock
// file cannot let a second application in. The kernel drops the lock when
// the process ends in any way (kill -9 too), so none is ever stale. Two
// homes whose Music folders are one folder (a link) share it.
//
// The framework's own single-instance lock is no use here: it is one file
// per machine in /var/tmp named after the application (one user's
// application would keep every other user's off), and on this platform its
// message to the running application is never sent, so the running window
// cannot be brought to the front through it.
class MusicFolderLock
{
public:
    enum class State
    {
        held,          // this application has the folder
        heldElsewhere, // another application has it
        unavailable    // no folder, or its file system locks nothing
    };

    explicit MusicFolderLock (const juce::File& folder);
    ~MusicFolderLock();

    State getState() const noexcept { return state; }

    MusicFolderLock (const MusicFolderLock&) = delete;
    MusicFolderLock& operator= (const MusicFolderLock&) = delete;

private:
    int fd = -1;
    State state = State::unavailable;
};
