/*
 * Checks RegularFile::read and RegularFile::isRegular against real paths in a throwaway folder. A
 * plain file and a symlink to it are read up to a byte ceiling, with a flag saying whether bytes
 * remained beyond it. Each kind OddFile makes, and a missing path, yields no contents, is not
 * regular, and must not make the read wait. Every test builds its own Folder, so paths never clash
 * between tests.
 */
#include "io/RegularFile.h"
#include "tests/support/OddFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Folder
{
    juce::TemporaryFile dir;
    // The constructor turns the temporary path into a directory and the destructor removes it with
    // everything inside, so each test's files go when its Folder leaves scope.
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

    // With the 10-byte file, a ceiling of 10 takes it all and longer stays false, as nothing lies
    // beyond; a ceiling of 4 gives "0123" and 0 gives nothing, both with longer true.
    for (const auto& c :
         {Case{"plain", 100, "0123456789", false}, Case{"plain", 10, "0123456789", false},
          Case{"plain", 4, "0123", true}, Case{"plain", 0, "", true}, Case{"link", 100, "0123456789", false}})
    {
        const auto contents = RegularFile::read (folder.path (c.name), c.maxBytes);
        ASSERT_TRUE (contents.has_value()) << c.name;
        EXPECT_EQ (contents->bytes.toString(), juce::String (c.expected)) << c.name << " " << c.maxBytes;
        EXPECT_EQ (contents->longer, c.longer) << c.name << " " << c.maxBytes;
    }

    EXPECT_TRUE (RegularFile::isRegular (plain));
    EXPECT_TRUE (RegularFile::isRegular (folder.path ("link")));
}

// None of these may block or read without end: each counts as a file that
// cannot be opened, at once, and is left as it was. Should an open wait on
// the FIFO all the same, the fixture lets it go on after a few seconds and
// the case fails.
TEST (RegularFile, FifosDevicesDirectoriesAndMissingFilesCannotBeOpened)
{
    Folder folder;
    const juce::File odd (folder.path ("odd"));

    const auto leftAsItWas = [&odd] (OddFile::Kind kind)
    {
        struct stat st
        {
        };

        // lstat, not stat, so a link is judged as the link itself rather than what it points to; a
        // failed lstat counts as the entry not left as it was.
        if (::lstat (odd.getFullPathName().toRawUTF8(), &st) != 0)
            return false;

        switch (kind)
        {
        case OddFile::Kind::fifo:
            return S_ISFIFO (st.st_mode);
        case OddFile::Kind::zeroDevice:
            return S_ISLNK (st.st_mode);
        case OddFile::Kind::directory:
            return S_ISDIR (st.st_mode);
        case OddFile::Kind::ownZeroDevice:
            return S_ISCHR (st.st_mode) || S_ISLNK (st.st_mode);
        }

        return false;
    };

    for (const auto kind : OddFile::allKinds)
    {
        const auto name = OddFile::nameOf (kind);

        {
            OddFile file (odd, kind, OddFile::Use::reading);
            ASSERT_TRUE (file.wasMade()) << name;
            const auto path = odd.getFullPathName();

            std::optional<RegularFile::Contents> contents;
            const auto atOnce = file.returnsAtOnce ([&] { contents = RegularFile::read (path, 1 << 20); });
            EXPECT_TRUE (atOnce) << name << ": the read waited for a writer to open the FIFO";
            EXPECT_FALSE (contents.has_value()) << name;
            EXPECT_FALSE (RegularFile::isRegular (path)) << name;
            EXPECT_TRUE (leftAsItWas (kind)) << name;
        }
    }

    EXPECT_FALSE (RegularFile::read (folder.path ("missing"), 1 << 20).has_value());
    EXPECT_FALSE (RegularFile::isRegular (folder.path ("missing")));
}
