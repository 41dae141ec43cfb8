#include "files/FileReplacer.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
juce::Result failure (int error)
{
    return juce::Result::fail (juce::String (std::strerror (error)));
}

// A buffered stream onto a file descriptor. Unlike the framework's file
// stream it counts a short write as the failure it is: a full disk or a
// size limit first takes part of a write, and only the next one fails.
class DescriptorStream : public juce::OutputStream
{
public:
    explicit DescriptorStream (int fileDescriptor) : fd (fileDescriptor) { buffer.reserve (bufferSize); }

    ~DescriptorStream() override = default;

    void flush() override
    {
        put (buffer.data(), buffer.size());
        buffer.clear();
    }

    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return position; }

    bool write (const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const char*> (data);
        position += (juce::int64)size;

        if (buffer.size() + size > bufferSize)
        {
            flush();

            if (size >= bufferSize)
                return put (bytes, size);
        }

        buffer.insert (buffer.end(), bytes, bytes + size);
        return status.wasOk();
    }

    juce::Result status = juce::Result::ok();

private:
    bool put (const char* bytes, size_t size)
    {
        while (size > 0 && status.wasOk())
        {
            const auto written = ::write (fd, bytes, size);

            if (written < 0 && errno != EINTR)
                status = failure (errno);

            if (written > 0)
            {
                bytes += written;
                size -= (size_t)written;
            }
        }

        return status.wasOk();
    }

    static constexpr size_t bufferSize = 1 << 16;
    const int fd;
    std::vector<char> buffer;
    juce::int64 position = 0;
};

// A new, empty file beside `target`, open for writing, with the permission
// bits of `target` when it exists (a new one gets the usual ones, umask
// applied); -1 with the reason in `error` when it cannot be made.
int createTemporary (const juce::File& target, juce::File& temporary, int& error)
{
    struct stat st{};
    const bool exists = ::stat (target.getFullPathName().toRawUTF8(), &st) == 0;
    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = target.getSiblingFile (target.getFileNameWithoutExtension() + "_temp" +
                                           juce::String::toHexString (random.nextInt()) + target.getFileExtension());
        const auto fd = ::open (temporary.getFullPathName().toRawUTF8(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);

        if (fd < 0 && errno == EEXIST)
            continue;

        if (fd < 0)
        {
            error = errno;
            return -1;
        }

        if (exists && ::fchmod (fd, st.st_mode & 07777) != 0)
        {
            error = errno;
            ::close (fd);
            ::unlink (temporary.getFullPathName().toRawUTF8());
            return -1;
        }

        return fd;
    }

    error = EEXIST;
    return -1;
}
} // namespace

std::optional<juce::File> FileReplacer::resolve (const juce::File& target)
{
    auto file = target;

    // As many links as the system itself follows before it calls it a loop.
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st{};

        // A missing file is made; any other trouble shows when it is written.
        if (::lstat (file.getFullPathName().toRawUTF8(), &st) != 0)
            return file;

        if (! S_ISLNK (st.st_mode))
            return S_ISREG (st.st_mode) ? std::optional<juce::File> (file) : std::nullopt;

        char link[PATH_MAX];
        const auto length = ::readlink (file.getFullPathName().toRawUTF8(), link, sizeof (link));

        // A link that cannot be read, or whose target would not fit, is not
        // followed: the save would otherwise replace the link itself.
        if (length <= 0 || length >= (ssize_t)sizeof (link))
            return std::nullopt;

        // A relative link is read from the folder that holds it.
        file = file.getParentDirectory().getChildFile (juce::String::fromUTF8 (link, (int)length));
    }

    return std::nullopt;
}

juce::Result FileReplacer::replace (const juce::File& target, const Writer& write)
{
    const auto resolved = resolve (target);

    if (! resolved.has_value())
        return juce::Result::fail ("It is not a regular file");

    juce::File temporary;
    int error = 0;
    const auto fd = createTemporary (*resolved, temporary, error);

    if (fd < 0)
        return failure (error);

    auto result = juce::Result::ok();

    {
        DescriptorStream stream (fd);
        result = write (stream);

        if (result.wasOk())
        {
            stream.flush();
            result = stream.status;
        }
    }

    // On the disk before it takes the old file's place.
    if (result.wasOk() && ::fsync (fd) != 0)
        result = failure (errno);

    if (::close (fd) != 0 && result.wasOk())
        result = failure (errno);

    if (result.wasOk() &&
        ::rename (temporary.getFullPathName().toRawUTF8(), resolved->getFullPathName().toRawUTF8()) != 0)
        result = failure (errno);

    if (result.failed())
        ::unlink (temporary.getFullPathName().toRawUTF8());

    return result;
}
