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

    // As many links as the system itself follows before it calls it a loop:
    // 40, so the name after the 40th link is still looked at.
    for (int hops = 0; hops <= 40; ++hops)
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

// The folder part of a path, with its last slash.
std::string folderOf (const std::string& path)
{
    return path.substr (0, path.rfind ('/') + 1);
}

// True when the user may open the file at `path` for writing, as the
// kernel decides it (permission bits, ACLs, an immutable file, a read-only
// file system); else the reason goes in `why`. Asked, not tried: an open for
// writing would tell file watchers that the file was written.
bool mayWrite (const std::string& path, juce::Result& why)
{
    if (::faccessat (AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
        return true;

    why = failure (errno);
    return false;
}

// Why a write did not begin.
enum class Stop
{
    none,

    // The file is left alone without a word: not a regular file, one the
    // user may not write, a link that cannot be followed, or no folder.
    leftAlone,

    // The folder refuses a new file; the file itself may still be written.
    refusedNew,

    // Anything else, a full disk among them.
    failed
};

Stop stopFor (int error)
{
    switch (error)
    {
    case EACCES:
    case EPERM:
    case EROFS:
        return Stop::refusedNew;
    case ENOENT:
    case ENOTDIR:
        return Stop::leftAlone;
    default:
        return Stop::failed;
    }
}

// Makes the new file beside `path` for `plan`: open for writing, and open
// to its owner alone while an old file's bits wait for it. -1 with the
// reason in `error` when it cannot be made.
int createNew (const std::string& path, const FileReplacer::Plan& plan, bool replacesAFile, std::string& created,
               int& error)
{
    constexpr auto flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    const mode_t mode = replacesAFile ? 0600 : 0666;

    if (plan.newName.isNotEmpty())
    {
        created = folderOf (path) + plan.newName.toStdString();
        ::unlink (created.c_str());
        const auto fd = ::open (created.c_str(), flags, mode);
        error = fd < 0 ? errno : 0;
        return fd;
    }

    const juce::File target (path);
    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        created = target
                      .getSiblingFile (target.getFileNameWithoutExtension() + "_temp" +
                                       juce::String::toHexString (random.nextInt()) + target.getFileExtension())
                      .getFullPathName()
                      .toStdString();
        const auto fd = ::open (created.c_str(), flags, mode);

        if (fd >= 0 || errno != EEXIST)
        {
            error = fd < 0 ? errno : 0;
            return fd;
        }
    }

    error = EEXIST;
    return -1;
}
} // namespace

struct FileReplacer::Pending::State
{
    State (int fileDescriptor, std::string made, std::string replaced, std::optional<struct stat> oldFile, bool sync)
        : fd (fileDescriptor), created (std::move (made)), target (std::move (replaced)), old (oldFile),
          syncBefore (sync), stream (fileDescriptor)
    {
    }

    int fd;
    std::string created, target;
    std::optional<struct stat> old;
    bool syncBefore;
    bool done = false;
    DescriptorStream stream;
};

FileReplacer::Pending::Pending (std::unique_ptr<State> s) : state (std::move (s)) {}

FileReplacer::Pending::~Pending()
{
    if (state->done)
        return;

    ::close (state->fd);
    ::unlink (state->created.c_str());
}

juce::OutputStream& FileReplacer::Pending::stream()
{
    return state->stream;
}

juce::Result FileReplacer::Pending::commit()
{
    auto& s = *state;
    s.done = true;
    s.stream.flush();
    auto result = s.stream.status;

    // Owner first: a change of owner clears the set-ID bits, which the mode
    // then puts back, but only where the owner could be kept.
    if (result.wasOk() && s.old.has_value())
    {
        auto mode = s.old->st_mode & 07777;

        if (::fchown (s.fd, s.old->st_uid, s.old->st_gid) != 0)
            mode &= ~(mode_t)(S_ISUID | S_ISGID);

        if (::fchmod (s.fd, mode) != 0)
            result = failure (errno);
    }

    if (result.wasOk() && s.syncBefore && FileReplacer::syncData (s.fd) != 0)
        result = failure (errno);

    if (::close (s.fd) != 0 && result.wasOk())
        result = failure (errno);

    if (result.wasOk() && ::rename (s.created.c_str(), s.target.c_str()) != 0)
        result = failure (errno);

    if (result.failed())
        ::unlink (s.created.c_str());

    return result;
}

namespace
{
std::unique_ptr<FileReplacer::Pending::State> start (const juce::File& target, const FileReplacer::Plan& plan,
                                                     juce::Result& why, Stop& stop)
{
    std::string path = target.getFullPathName().toStdString();

    if (plan.links == FileReplacer::Links::follow)
    {
        const auto resolved = resolveTarget (target, why);

        if (! resolved.has_value())
        {
            stop = Stop::leftAlone;
            return nullptr;
        }

        path = resolved->getFullPathName().toStdString();
    }

    // A link still here is one of the application's own names: it goes,
    // like a missing file's name, and its target is never touched.
    std::optional<struct stat> old;
    struct stat st
    {
    };

    if (::lstat (path.c_str(), &st) == 0 && ! S_ISLNK (st.st_mode))
    {
        if (! S_ISREG (st.st_mode))
            why = notRegular();

        if (! S_ISREG (st.st_mode) || ! mayWrite (path, why))
        {
            stop = Stop::leftAlone;
            return nullptr;
        }

        old = st;
    }

    std::string created;
    int error = 0;
    const auto fd = createNew (path, plan, old.has_value(), created, error);

    if (fd < 0)
    {
        why = failure (error);
        stop = stopFor (error);
        return nullptr;
    }

    stop = Stop::none;
    return std::make_unique<FileReplacer::Pending::State> (fd, created, path, old, plan.sync);
}

// Writes the file itself from its start, never through a link, never a
// FIFO or a device that took its name meanwhile.
FileReplacer::Outcome overwrite (const juce::File& target, const FileReplacer::Writer& write)
{
    auto* file = RegularFile::openForWriting (target.getFullPathName());

    if (file == nullptr)
        return {false, juce::Result::fail ("It cannot be opened for writing")};

    auto result = juce::Result::ok();
    const auto fd = ::fileno (file);

    {
        DescriptorStream stream (fd);
        result = write (stream);

        if (result.wasOk())
        {
            stream.flush();
            result = stream.status;
        }
    }

    if (result.wasOk() && FileReplacer::syncData (fd) != 0)
        result = failure (errno);

    if (std::fclose (file) != 0 && result.wasOk())
        result = failure (errno);

    return {true, result};
}
} // namespace

int (*FileReplacer::syncData) (int) = ::fsync;

std::unique_ptr<FileReplacer::Pending> FileReplacer::begin (const juce::File& target, const Plan& plan,
                                                            juce::Result& why)
{
    auto stop = Stop::none;
    auto state = start (target, plan, why, stop);

    if (state == nullptr)
        return nullptr;

    return std::unique_ptr<Pending> (new Pending (std::move (state)));
}

std::optional<juce::File> FileReplacer::resolve (const juce::File& target)
{
    auto why = juce::Result::ok();
    return resolveTarget (target, why);
}

juce::Result FileReplacer::replace (const juce::File& target, const Writer& write, Links links)
{
    auto why = juce::Result::ok();
    Plan plan;
    plan.links = links;
    const auto pending = begin (target, plan, why);

    if (pending == nullptr)
        return why;

    const auto result = write (pending->stream());
    return result.wasOk() ? pending->commit() : result;
}

FileReplacer::Outcome FileReplacer::replaceOrOverwrite (const juce::File& target, const Writer& write)
{
    auto why = juce::Result::ok();
    auto stop = Stop::none;
    Plan plan;
    plan.links = Links::replace;

    if (auto state = start (target, plan, why, stop))
    {
        Pending pending (std::move (state));
        const auto result = write (pending.stream());
        return {true, result.wasOk() ? pending.commit() : result};
    }

    if (stop == Stop::refusedNew)
        return overwrite (target, write);

    return {stop == Stop::failed, why};
}
