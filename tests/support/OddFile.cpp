#include "tests/support/OddFile.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
constexpr auto pollInterval = std::chrono::milliseconds (20);
} // namespace

OddFile::OddFile (const juce::File& at, Kind kind, Use use) : file (at)
{
    const auto path = file.getFullPathName().toRawUTF8();

    switch (kind)
    {
    case Kind::fifo:
        made = ::mkfifo (path, 0600) == 0;
        if (made)
            watcher = std::thread ([this, use] { watch (use); });
        break;
    case Kind::zeroDevice:
        made = ::symlink ("/dev/zero", path) == 0;
        break;
    case Kind::directory:
        made = file.createDirectory().wasOk();
        break;
    case Kind::ownZeroDevice:
        made = ::mknod (path, S_IFCHR | 0666, makedev (1, 5)) == 0 || ::symlink ("/dev/zero", path) == 0;
        break;
    }
}

OddFile::~OddFile()
{
    stop = true;

    if (watcher.joinable())
        watcher.join();

    if (file.isDirectory())
        file.deleteRecursively();
    else
        ::unlink (file.getFullPathName().toRawUTF8());
}

const char* OddFile::nameOf (Kind kind)
{
    switch (kind)
    {
    case Kind::fifo:
        return "FIFO";
    case Kind::zeroDevice:
        return "link to /dev/zero";
    case Kind::directory:
        return "directory";
    case Kind::ownZeroDevice:
        return "device";
    }

    return "";
}

void OddFile::watch (Use use)
{
    const auto path = file.getFullPathName().toStdString();
    const auto deadline = std::chrono::steady_clock::now() + gracePeriod;
    int readEnd = -1;

    while (! stop)
    {
        std::this_thread::sleep_for (pollInterval);

        if (std::chrono::steady_clock::now() < deadline)
            continue;

        if (use == Use::reading)
        {
            // Opening the writing end succeeds only while a reader waits;
            // closing it at once gives that reader an empty file.
            const auto fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK);

            if (fd >= 0)
            {
                blocked = true;
                ::close (fd);
            }

            continue;
        }

        // A writer waiting in open goes on once a reader is there; whatever
        // it then writes (or its open end, seen as "no data yet") shows it.
        if (readEnd < 0)
            readEnd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK);

        char bytes[4096];
        const auto n = readEnd >= 0 ? ::read (readEnd, bytes, sizeof (bytes)) : 0;

        if (n > 0 || (n < 0 && errno == EAGAIN))
            blocked = true;
    }

    if (readEnd >= 0)
        ::close (readEnd);
}
