#include "files/FileReplacer.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::Result failure (int error)
{
    return juce::Result::fail (juce::String (std::strerror (error)));
}

// A new, empty file beside `target`, made with the permission bits of
// `target` when it exists (a new file gets the usual ones, umask applied).
std::optional<juce::File> createTemporary (const juce::File& target, int& error)
{
    struct stat st{};
    const bool exists = ::stat (target.getFullPathName().toRawUTF8(), &st) == 0;
    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto temporary = target.getSiblingFile (target.getFileNameWithoutExtension() + "_temp" +
                                                      juce::String::toHexString (random.nextInt()) +
                                                      target.getFileExtension());
        const auto fd = ::open (temporary.getFullPathName().toRawUTF8(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);

        if (fd < 0 && errno == EEXIST)
            continue;

        if (fd < 0)
        {
            error = errno;
            return std::nullopt;
        }

        if (exists && ::fchmod (fd, st.st_mode & 07777) != 0)
        {
            error = errno;
            ::close (fd);
            ::unlink (temporary.getFullPathName().toRawUTF8());
            return std::nullopt;
        }

        ::close (fd);
        return temporary;
    }

    error = EEXIST;
    return std::nullopt;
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

        if (length <= 0)
            return file;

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

    int error = 0;
    const auto temporary = createTemporary (*resolved, error);

    if (! temporary.has_value())
        return failure (error);

    auto result = juce::Result::ok();

    {
        juce::FileOutputStream stream (*temporary, 1 << 16);

        if (! stream.openedOk())
            result = stream.getStatus();
        else
            result = write (stream);

        // flush() also waits until the content is on the disk.
        if (result.wasOk())
        {
            stream.flush();
            result = stream.getStatus();
        }
    }

    if (result.wasOk() && ::rename (temporary->getFullPathName().toRawUTF8(),
                                    resolved->getFullPathName().toRawUTF8()) != 0)
        result = failure (errno);

    if (result.failed())
        ::unlink (temporary->getFullPathName().toRawUTF8());

    return result;
}
