#include "io/FileReplacer.h"

#include "io/RegularFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
juce::Result failure (int error)
{
    return juce::Result::fail (juce::String (std::strerror (error)));
}

juce::Result notRegular()
{
    return juce::Result::fail ("It is not a regular file");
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

// A new, empty file beside `target`, open for writing; -1 with the reason
// in `error` when it cannot be made. When `target` exists, its permission
// bits go in `mode`, for the new file once it is written, and until then
// the new file is open to its owner alone; a new one gets the usual bits
// (umask applied).
int createTemporary (const juce::File& target, juce::File& temporary, std::optional<mode_t>& mode, int& error)
{
    struct stat st
    {
    };
    const bool exists = ::stat (target.getFullPathName().toRawUTF8(), &st) == 0;
    mode = exists ? std::optional<mode_t> (st.st_mode & 07777) : std::nullopt;
    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = target.getSiblingFile (target.getFileNameWithoutExtension() + "_temp" +
                                           juce::String::toHexString (random.nextInt()) + target.getFileExtension());
        const auto fd = ::open (temporary.getFullPathName().toRawUTF8(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, exists ? 0600 : 0666);

        if (fd < 0 && errno == EEXIST)
            continue;

        if (fd < 0)
            error = errno;

        return fd;
    }

    error = EEXIST;
    return -1;
}

// Fills `fd` with `write`, gives it `mode` if there is one, and puts the
// data on the disk. The bits go on only after the writes, which would clear
// a set-user-ID bit for anyone but the superuser.
juce::Result fill (int fd, const FileReplacer::Writer& write, std::optional<mode_t> mode = {})
{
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

    if (result.wasOk() && mode.has_value() && ::fchmod (fd, *mode) != 0)
        result = failure (errno);

    if (result.wasOk() && FileReplacer::syncData (fd) != 0)
        result = failure (errno);

    return result;
}

// Fills the temporary file and, once its data is on the disk, renames it
// over `target`; on any failure the temporary file goes.
juce::Result swapIn (int fd, const juce::File& temporary, std::optional<mode_t> mode, const juce::File& target,
                     const FileReplacer::Writer& write)
{
    auto result = fill (fd, write, mode);

    if (::close (fd) != 0 && result.wasOk())
        result = failure (errno);

    if (result.wasOk() && ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        result = failure (errno);

    if (result.failed())
        ::unlink (temporary.getFullPathName().toRawUTF8());

    return result;
}

// Where the text of the link at `link` leads. A relative text is read from
// the folder the link lies in, and the folder of the result is taken as the
// system finds it: a ".." climbs out of the folder a linked folder really
// is, not out of the name it was reached by. Nothing, with the reason, when
// that folder cannot be reached or the text names no file.
std::optional<std::string> linkTarget (const std::string& link, const std::string& text, juce::Result& why)
{
    const auto path = text.front() == '/' ? text : link.substr (0, link.rfind ('/') + 1) + text;
    const auto slash = path.rfind ('/');
    const auto leaf = path.substr (slash + 1);

    if (leaf.empty() || leaf == "." || leaf == "..")
    {
        why = notRegular();
        return std::nullopt;
    }

    const auto folder = slash == 0 ? std::string ("/") : path.substr (0, slash);
    auto* real = ::realpath (folder.c_str(), nullptr);

    if (real == nullptr)
    {
        why = failure (errno);
        return std::nullopt;
    }

    const std::string resolved (real);
    std::free (real);
    return (resolved == "/" ? std::string() : resolved) + "/" + leaf;
}

std::optional<juce::File> resolveTarget (const juce::File& target, juce::Result& why)
{
    auto path = target.getFullPathName().toStdString();

    // As many links as the system itself follows before it calls it a loop.
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st
        {
        };

        // A missing file is made; any other trouble shows when it is written.
        if (::lstat (path.c_str(), &st) != 0)
            return juce::File (path);

        if (! S_ISLNK (st.st_mode))
        {
            if (S_ISREG (st.st_mode))
                return juce::File (path);

            why = notRegular();
            return std::nullopt;
        }

        char text[PATH_MAX];
        const auto length = ::readlink (path.c_str(), text, sizeof (text));

        // A link that cannot be read, or whose target would not fit, is not
        // followed: the save would otherwise replace the link itself.
        if (length <= 0 || length >= (ssize_t)sizeof (text))
        {
            why = juce::Result::fail ("The link to it cannot be read");
            return std::nullopt;
        }

        const auto next = linkTarget (path, std::string (text, (size_t)length), why);

        if (! next.has_value())
            return std::nullopt;

        path = *next;
    }

    why = failure (ELOOP);
    return std::nullopt;
}
} // namespace

int (*FileReplacer::syncData) (int) = ::fsync;

std::optional<juce::File> FileReplacer::resolve (const juce::File& target)
{
    auto why = juce::Result::ok();
    return resolveTarget (target, why);
}

juce::Result FileReplacer::replace (const juce::File& target, const Writer& write)
{
    auto why = juce::Result::ok();
    const auto resolved = resolveTarget (target, why);

    if (! resolved.has_value())
        return why;

    juce::File temporary;
    std::optional<mode_t> mode;
    int error = 0;
    const auto fd = createTemporary (*resolved, temporary, mode, error);

    if (fd < 0)
        return failure (error);

    return swapIn (fd, temporary, mode, *resolved, write);
}

FileReplacer::Outcome FileReplacer::replaceOrOverwrite (const juce::File& target, const Writer& write)
{
    auto why = juce::Result::ok();
    const auto resolved = resolveTarget (target, why);

    if (! resolved.has_value())
        return {false, why};

    juce::File temporary;
    std::optional<mode_t> mode;
    int error = 0;

    if (const auto fd = createTemporary (*resolved, temporary, mode, error); fd >= 0)
        return {true, swapIn (fd, temporary, mode, *resolved, write)};

    // No room for a temporary file beside it: the file itself is written,
    // never a FIFO or a device that took its name meanwhile.
    auto* file = RegularFile::openForWriting (resolved->getFullPathName());

    if (file == nullptr)
        return {false, juce::Result::fail ("It cannot be opened for writing")};

    auto result = fill (::fileno (file), write);

    if (std::fclose (file) != 0 && result.wasOk())
        result = failure (errno);

    return {true, result};
}
