/*
 * Opens a path without blocking and checks on the open descriptor, so on the very file it reads,
 * that it is a regular file. It then reads up to the caller's ceiling, plus one probe byte that
 * only tells whether more follows.
 */
#include "io/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool isRegularDescriptor (int fd)
{
    struct stat st
    {
    };
    return ::fstat (fd, &st) == 0 && S_ISREG (st.st_mode);
}
} // namespace

namespace RegularFile
{
std::optional<Contents> read (const juce::String& path, std::size_t maxBytes)
{
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer.
    const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        return std::nullopt;

    if (! isRegularDescriptor (fd))
    {
        ::close (fd);
        return std::nullopt;
    }

    Contents contents;
    contents.bytes.setSize (maxBytes);
    std::size_t got = 0;

    // One byte past the ceiling tells whether the file holds more.
    for (;;)
    {
        char probe = 0;
        // Once the ceiling is reached, one more byte goes into `probe`. With maxBytes 4 and a
        // 5-byte file, the second read finds that byte and sets `longer`.
        const auto wanted = got < maxBytes ? maxBytes - got : 1;
        auto* into = got < maxBytes ? static_cast<char*> (contents.bytes.getData()) + got : &probe;
        const auto n = ::read (fd, into, wanted);

        if (n < 0 && errno == EINTR)
            continue;

        // A read error other than EINTR ends the loop like end of file, so the bytes read so far
        // are still returned.
        if (n <= 0)
            break;

        if (got >= maxBytes)
        {
            contents.longer = true;
            break;
        }

        got += (std::size_t)n;
    }

    ::close (fd);
    // Shrinks the block to the bytes actually read.
    contents.bytes.setSize (got);
    return contents;
}

bool isRegular (const juce::String& path)
{
    struct stat st
    {
    };
    return ::stat (path.toRawUTF8(), &st) == 0 && S_ISREG (st.st_mode);
}
} // namespace RegularFile
