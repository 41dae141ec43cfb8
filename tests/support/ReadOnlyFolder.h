#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, no file can be made in (or removed from) a folder, while
// the files already there can still be written: a folder the user may not
// write to. The superuser writes anywhere, so for it the folder is made
// immutable instead of read-only. Where neither holds (no right to set the
// flag, or a file system without it), isReadOnly() is false.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (const juce::File& f) : folder (f)
    {
        const auto path = folder.getFullPathName().toRawUTF8();
        struct stat st
        {
        };
        ::stat (path, &st);
        previousMode = st.st_mode & 07777;

        if (::geteuid() == 0)
            setImmutable (true);
        else
            ::chmod (path, 0555);

        readOnly = ! canMakeAFile();
    }

    ~ReadOnlyFolder()
    {
        if (::geteuid() == 0)
            setImmutable (false);
        else
            ::chmod (folder.getFullPathName().toRawUTF8(), previousMode);
    }

    bool isReadOnly() const { return readOnly; }

    ReadOnlyFolder (const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator= (const ReadOnlyFolder&) = delete;

private:
    void setImmutable (bool on)
    {
        const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (fd < 0)
            return;

        int flags = 0;

        if (::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
        }

        ::close (fd);
    }

    bool canMakeAFile() const
    {
        const auto probe = folder.getChildFile ("probe-for-a-read-only-folder").getFullPathName();
        const auto fd = ::open (probe.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

        if (fd < 0)
            return false;

        ::close (fd);
        ::unlink (probe.toRawUTF8());
        return true;
    }

    juce::File folder;
    mode_t previousMode = 0755;
    bool readOnly = false;
};
