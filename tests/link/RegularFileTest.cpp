/*
 * Exercises RegularFile's reading, type check and opening for writing against a plain file, a
 * symlink to it, a FIFO, a link to /dev/zero, a directory and a missing path. A read returns the
 * bytes up to a ceiling plus a flag saying the file held more. Every non-regular kind must read as
 * nothing without blocking, and opening one for writing must fail and leave it in place.
 */
#include "link/RegularFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A scratch directory at a temporary file's unique path, removed with its contents when the test
// ends.
struct Folder
{
    juce::TemporaryFile dir;
    Folder() { dir.getFile().createDirectory(); }
    ~Folder() { dir.getFile().deleteRecursively(); }
    juce::String path (const char* name) const { return dir.getFile().getChildFile (name).getFullPathName(); }
};
} // namespace

TEST (RegularFile, ReadsPlainFilesAndLinksToThemUpToTheCeiling)
{
    Folder folder;
    const auto plain = folder.path ("plain");
    ASSERT_TRUE (juce::File (plain).replaceWithText ("0123456789"));
    ASSERT_EQ (::symlink (plain.toRawUTF8(), folder.path ("link").toRawUTF8()), 0);

    struct Case
    {
        const char* name;
        std::size_t maxBytes;
        const char* expected;
        bool longer;
    };

    for (const auto& c : {Case{"plain", 100, "0123456789", false}, Case{"plain", 10, "0123456789", false},
                          Case{"plain", 4, "0123", true}, Case{"plain", 0, "", true},
                          Case{"link", 100, "0123456789", false}})
    {
        // The file holds ten bytes: a ceiling of 10 returns them all without the longer flag, 4
        // returns "0123" with it set, and 0 returns nothing but still sets it.
        const auto contents = RegularFile::read (folder.path (c.name), c.maxBytes);
        ASSERT_TRUE (contents.has_value()) << c.name;
        EXPECT_EQ (contents->bytes.toString(), juce::String (c.expected)) << c.name << " " << c.maxBytes;
        EXPECT_EQ (contents->longer, c.longer) << c.name << " " << c.maxBytes;
    }

    EXPECT_TRUE (RegularFile::isRegular (plain));
    EXPECT_TRUE (RegularFile::isRegular (folder.path ("link")));
}

// None of these may block or read without end: each counts as a file that cannot be opened.
TEST (RegularFile, FifosDevicesDirectoriesAndMissingFilesCannotBeOpened)
{
    Folder folder;
    ASSERT_EQ (::mkfifo (folder.path ("fifo").toRawUTF8(), 0600), 0);
    // The link leads to a character device that yields zeros without end if read.
    ASSERT_EQ (::symlink ("/dev/zero", folder.path ("zero").toRawUTF8()), 0);
    ASSERT_TRUE (juce::File (folder.path ("dir")).createDirectory());

    for (const auto* name : {"fifo", "zero", "dir", "missing"})
    {
        EXPECT_FALSE (RegularFile::read (folder.path (name), 1 << 20).has_value()) << name;
        EXPECT_FALSE (RegularFile::isRegular (folder.path (name))) << name;
    }

    for (const auto* name : {"fifo", "zero", "dir"})
    {
        auto* f = RegularFile::openForWriting (folder.path (name));
        EXPECT_EQ (f, nullptr) << name;

        // Closes any handle that came back anyway, so a failing case does not leak it.
        if (f != nullptr)
            std::fclose (f);
    }

    // Nothing was made in their place.
    EXPECT_TRUE (juce::File (folder.path ("dir")).isDirectory());
    struct stat st{};
    // lstat looks at the entry itself without following links, so this shows the FIFO is still a
    // FIFO and no plain file took its place.
    ASSERT_EQ (::lstat (folder.path ("fifo").toRawUTF8(), &st), 0);
    EXPECT_TRUE (S_ISFIFO (st.st_mode));
}

TEST (RegularFile, OpenForWritingMakesOrEmptiesAPlainFile)
{
    Folder folder;
    const auto path = folder.path ("cache");

    // The shorter second text must fully replace the first, which shows that opening empties an
    // existing file rather than overwriting only its start.
    for (const char* text : {"a longer first content", "short"})
    {
        auto* f = RegularFile::openForWriting (path);
        ASSERT_NE (f, nullptr);
        std::fwrite (text, 1, std::strlen (text), f);
        std::fclose (f);
        EXPECT_EQ (juce::File (path).loadFileAsString(), juce::String (text));
    }
}
