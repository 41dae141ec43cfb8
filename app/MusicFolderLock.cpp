/*
 * Takes a non-blocking exclusive flock on the folder's own descriptor and keeps that descriptor
 * open for the lock's lifetime.
 */
#include "app/MusicFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

MusicFolderLock::MusicFolderLock (const juce::File& folder)
{
    fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return;

    int result;

    // Retried only while a signal interrupts the call.
    do
        result = ::flock (fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);

    if (result == 0)
    {
        state = State::held;
        return;
    }

    // Any other failure leaves the state unavailable.
    if (errno == EWOULDBLOCK)
        state = State::heldElsewhere;

    ::close (fd);
    fd = -1;
}

MusicFolderLock::~MusicFolderLock()
{
    // Closing the only descriptor releases the lock.
    if (fd >= 0)
        ::close (fd);
}
