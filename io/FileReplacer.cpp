#include "io/FileReplacer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

constexpr char newFileEnd[] = ".saving";
constexpr size_t newFileEndBytes = sizeof (newFileEnd) - 1;

// The dot before the tag, its eight digits, and the end.
constexpr size_t tagBytes = 1 + 8 + newFileEndBytes;

// See FileReplacer::newFileName; in bytes, as the system takes a name,
// whether or not it is valid UTF-8.
std::string hiddenName (const std::string& leaf, juce::uint32 tag)
{
    auto keep = std::min (leaf.size(), (size_t)NAME_MAX - 1 - tagBytes);

    while (keep > 0 && keep < leaf.size() && (leaf[keep] & 0xc0) == 0x80)
        --keep;

    char digits[9];
    std::snprintf (digits, sizeof (digits), "%08x", (unsigned)tag);
    return "." + leaf.substr (0, keep) + "." + digits + newFileEnd;
}

// True for a name hiddenName gives.
bool isHiddenName (const std::string& n)
{
    if (n.size() < 2 + tagBytes || n.front() != '.' ||
        n.compare (n.size() - newFileEndBytes, newFileEndBytes, newFileEnd) != 0 || n[n.size() - tagBytes] != '.')
        return false;

    return n.find_first_not_of ("0123456789abcdef", n.size() - tagBytes + 1) == n.size() - newFileEndBytes;
}

// Makes the new file beside `path` for `plan`: open for reading and
// writing (it is read back when it has to be written in place after all),
// and open to its owner alone while an old file's bits wait for it. -1 with
// the reason in `error` when it cannot be made.
int createNew (const std::string& path, const FileReplacer::Plan& plan, bool replacesAFile, std::string& created,
               int& error)
{
    constexpr auto flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    const mode_t mode = replacesAFile ? 0600 : 0666;

    const auto open = [&]
    {
        if (FileReplacer::beforeNewFile != nullptr)
            FileReplacer::beforeNewFile (created.c_str());

        const auto fd = ::open (created.c_str(), flags, mode);
        error = fd < 0 ? errno : 0;
        return fd;
    };

    if (plan.newName.isNotEmpty())
    {
        created = folderOf (path) + plan.newName.toStdString();
        ::unlink (created.c_str());
        return open();
    }

    const auto leaf = path.substr (path.rfind ('/') + 1);
    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        created = folderOf (path) + hiddenName (leaf, (juce::uint32)random.nextInt());
        const auto fd = open();

        if (fd >= 0 || error != EEXIST)
            return fd;
    }

    return -1;
}

// Writes all of `size` bytes at `offset`; false with errno set otherwise.
bool putAt (int fd, const char* data, size_t size, off_t offset)
{
    while (size > 0)
    {
        const auto written = ::pwrite (fd, data, size, offset);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            if (written == 0)
                errno = EIO;

            return false;
        }

        data += written;
        size -= (size_t)written;
        offset += written;
    }

    return true;
}

// The new content into an open regular file of `oldSize` bytes, in place.
// Every block it needs is reserved first (fallocate, keeping the size:
// posix_fallocate would lengthen the old file), so that a full disk or quota
// fails before a byte changes. Where the file system reserves nothing, the
// part beyond the old end is written first, and taken back when the disk
// refuses it. A longer old content is cut only once the new one is written.
juce::Result fillInPlace (int fd, const char* data, size_t size, size_t oldSize, bool sync)
{
    if (size > 0 && ::fallocate (fd, FALLOC_FL_KEEP_SIZE, 0, (off_t)size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return failure (errno);

    if (size > oldSize && ! putAt (fd, data + oldSize, size - oldSize, (off_t)oldSize))
    {
        const auto error = errno;
        [[maybe_unused]] const auto cut = ::ftruncate (fd, (off_t)oldSize);
        return failure (error);
    }

    if (! putAt (fd, data, std::min (size, oldSize), 0))
        return failure (errno);

    if (size < oldSize && ::ftruncate (fd, (off_t)size) != 0)
        return failure (errno);

    if (sync && FileReplacer::syncData (fd) != 0)
        return failure (errno);

    return juce::Result::ok();
}

// Writes the regular file at `path` in place (see fillInPlace), never
// through a link, never a FIFO or a device that took its name meanwhile.
FileReplacer::Outcome writeInPlace (const std::string& path, const char* data, size_t size, bool sync)
{
    // Not opened for writing from its start, so that nothing changes before
    // the new length is reserved.
    const auto fd = ::open (path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        return {false, failure (errno)};

    struct stat st
    {
    };

    if (::fstat (fd, &st) != 0 || ! S_ISREG (st.st_mode))
    {
        ::close (fd);
        return {false, notRegular()};
    }

    // Writes to a regular file never block; the flag is cleared all the same.
    ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) & ~O_NONBLOCK);

    auto result = fillInPlace (fd, data, size, (size_t)st.st_size, sync);

    if (::close (fd) != 0 && result.wasOk())
        result = failure (errno);

    return {true, result};
}

// The whole of an open file, read from its start.
std::optional<juce::MemoryBlock> readBack (int fd)
{
    struct stat st
    {
    };

    if (::fstat (fd, &st) != 0)
        return std::nullopt;

    juce::MemoryBlock bytes ((size_t)st.st_size);
    size_t got = 0;

    while (got < bytes.getSize())
    {
        const auto n = ::pread (fd, static_cast<char*> (bytes.getData()) + got, bytes.getSize() - got, (off_t)got);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            return std::nullopt;

        got += (size_t)n;
    }

    return bytes;
}

// Puts the folder's names on the disk, so that a rename in it lasts.
juce::Result syncFolder (const std::string& path)
{
    const auto fd = ::open (folderOf (path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return failure (errno);

    auto result = FileReplacer::syncData (fd) == 0 ? juce::Result::ok() : failure (errno);
    ::close (fd);
    return result;
}
} // namespace

// A write into a new file (fd >= 0), or one gathered in memory to be
// written in place (fd < 0).
struct FileReplacer::Pending::State
{
    State (int fileDescriptor, std::string made, std::string replaced, std::optional<struct stat> oldFile, bool sync)
        : fd (fileDescriptor), created (std::move (made)), target (std::move (replaced)), old (oldFile),
          syncBefore (sync), stream (fileDescriptor)
    {
    }

    bool inPlace() const { return fd < 0; }

    FileReplacer::Outcome commit();

    int fd;
    std::string created, target;
    std::optional<struct stat> old;
    bool syncBefore;
    bool done = false;
    DescriptorStream stream;
    juce::MemoryOutputStream memory;
};

FileReplacer::Outcome FileReplacer::Pending::State::commit()
{
    done = true;

    if (inPlace())
        return writeInPlace (target, static_cast<const char*> (memory.getData()), memory.getDataSize(), syncBefore);

    stream.flush();
    auto result = stream.status;

    // Owner first: a change of owner clears the set-ID bits, which the mode
    // then puts back, but only where the owner could be kept.
    if (result.wasOk() && old.has_value())
    {
        auto mode = old->st_mode & 07777;

        if (::fchown (fd, old->st_uid, old->st_gid) != 0)
            mode &= ~(mode_t)(S_ISUID | S_ISGID);

        if (::fchmod (fd, mode) != 0)
            result = failure (errno);
    }

    if (result.wasOk() && syncBefore && FileReplacer::syncData (fd) != 0)
        result = failure (errno);

    auto renamed = false;

    if (result.wasOk())
    {
        renamed = ::rename (created.c_str(), target.c_str()) == 0;
        const auto error = errno;

        // A folder that lets the new file be made but not take the target's
        // place (a sticky one, where the target is another user's): the
        // target is written in place from it.
        if (! renamed && stopFor (error) == Stop::refusedNew && old.has_value())
        {
            const auto bytes = readBack (fd);
            result = bytes.has_value() ? writeInPlace (target, static_cast<const char*> (bytes->getData()),
                                                       bytes->getSize(), syncBefore)
                                             .result
                                       : failure (errno);
        }
        else if (! renamed)
        {
            result = failure (error);
        }
        else if (syncBefore)
        {
            result = syncFolder (target);
        }
    }

    if (::close (fd) != 0 && result.wasOk())
        result = failure (errno);

    if (! renamed)
        ::unlink (created.c_str());

    return {true, result};
}

FileReplacer::Pending::Pending (std::unique_ptr<State> s) : state (std::move (s)) {}

FileReplacer::Pending::~Pending()
{
    if (state->done || state->inPlace())
        return;

    ::close (state->fd);
    ::unlink (state->created.c_str());
}

juce::OutputStream& FileReplacer::Pending::stream()
{
    if (state->inPlace())
        return state->memory;

    return state->stream;
}

juce::Result FileReplacer::Pending::commit()
{
    return state->commit().result;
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

        // Where the folder refuses a new file, a file the user may write is
        // written in place, once its new content is known.
        if (stop != Stop::refusedNew || ! old.has_value())
            return nullptr;
    }

    stop = Stop::none;
    return std::make_unique<FileReplacer::Pending::State> (fd, created, path, old, plan.sync);
}

} // namespace

int (*FileReplacer::syncData) (int) = ::fsync;
void (*FileReplacer::beforeNewFile) (const char*) = nullptr;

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
        return result.wasOk() ? pending.state->commit() : Outcome{true, result};
    }

    return {stop == Stop::failed, why};
}

juce::String FileReplacer::newFileName (const juce::String& targetName, juce::uint32 tag)
{
    return juce::String::fromUTF8 (hiddenName (targetName.toStdString(), tag).c_str());
}

bool FileReplacer::isNewFileName (const juce::String& name)
{
    return isHiddenName (name.toRawUTF8());
}

void FileReplacer::removeLeftovers (const juce::File& folder)
{
    auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return;

    const auto fd = ::dirfd (dir);

    while (const auto* entry = ::readdir (dir))
    {
        struct stat st
        {
        };

        if (isHiddenName (entry->d_name) && ::fstatat (fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG (st.st_mode))
            ::unlinkat (fd, entry->d_name, 0);
    }

    ::closedir (dir);
}
