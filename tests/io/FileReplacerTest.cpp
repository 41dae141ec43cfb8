#include "io/FileReplacer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/InChildProcess.h"
#include "tests/support/OddFile.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct FileReplacerTest : public ::testing::Test
{
    FileReplacerTest() { folder.createDirectory(); }

    ~FileReplacerTest() override
    {
        FileReplacer::syncData = ::fsync;
        folder.deleteRecursively();
    }

    static FileReplacer::Writer text (const juce::String& content)
    {
        return [content] (juce::OutputStream& out)
        {
            out << content;
            return juce::Result::ok();
        };
    }

    // A file's permission bits in octal, as "2664".
    static juce::String modeOf (const juce::File& file)
    {
        struct stat st
        {
        };
        ::stat (file.getFullPathName().toRawUTF8(), &st);
        return octal (st.st_mode & 07777);
    }

    static juce::String octal (mode_t mode)
    {
        char text[16];
        std::snprintf (text, sizeof (text), "%o", (unsigned)mode);
        return text;
    }

    // The names in a folder, sorted, with a blank between them.
    static juce::String namesIn (const juce::File& f)
    {
        juce::StringArray names;

        for (const auto& child : f.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (child.getFileName());

        names.sort (false);
        return names.joinIntoString (" ");
    }

    void link (const juce::String& text, const juce::File& at) const
    {
        ASSERT_EQ (::symlink (text.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
    }

    juce::File folder = juce::File::createTempFile ("replacer");
};

// What the stand-in for fsync saw, and what it answers.
struct SyncSeen
{
    static inline int calls = 0;
    static inline juce::String targetWhenSynced;
    static inline juce::int64 bytesWhenSynced = 0;
    static inline juce::File target;
    static inline int error = 0;

    // What each call synced, in order: "file" or "folder", and for a
    // folder what the target held by then.
    static inline juce::StringArray synced;

    static void reset (const juce::File& t)
    {
        calls = 0;
        target = t;
        error = 0;
        synced.clear();
        FileReplacer::syncData = sync;
    }

    static int sync (int fd)
    {
        ++calls;
        struct stat st
        {
        };
        ::fstat (fd, &st);

        if (S_ISDIR (st.st_mode))
        {
            synced.add ("folder with " + target.loadFileAsString());
        }
        else
        {
            synced.add ("file");
            targetWhenSynced = target.loadFileAsString();
            bytesWhenSynced = st.st_size;
        }

        if (error == 0)
            return ::fsync (fd);

        errno = error;
        return -1;
    }
};

// Puts something in the way of the next new file, once, just before it is
// made: a file that holds more than the new content, or a link to a file
// elsewhere.
struct Planter
{
    static inline juce::String kind; // "file" or "link"
    static inline juce::File elsewhere;
    static inline juce::StringArray planted;

    static void plant (const char* path)
    {
        FileReplacer::beforeNewFile = nullptr;
        planted.add (path);

        if (kind == "file")
            juce::File (juce::String::fromUTF8 (path)).replaceWithText ("PLANTED, LONGER THAN THE NEW CONTENT");
        else
            ::symlink (elsewhere.getFullPathName().toRawUTF8(), path);
    }
};
// In a child of its own (as root): a small file system of the given options
// mounted over `path`, seen by this process alone and gone with it.
bool mountSmallFileSystem (const juce::String& path, const char* options)
{
    return ::unshare (CLONE_NEWNS) == 0 && ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount ("tmpfs", path.toRawUTF8(), "tmpfs", 0, options) == 0;
}
} // namespace

// A replaced file keeps all of its bits, and while the new content is
// written, the new file is open to its owner alone.
TEST_F (FileReplacerTest, AReplacedFileKeepsItsSetIdAndStickyBits)
{
    const auto target = folder.getChildFile ("shared.parameter");

    for (const mode_t mode : {02664u, 01644u, 06664u, 0644u})
    {
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), mode), 0);
        juce::StringArray whileWritten;

        const auto result = FileReplacer::replace (
            target,
            [&] (juce::OutputStream& out)
            {
                for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.saving"))
                    whileWritten.add (modeOf (f));

                out << "new";
                return juce::Result::ok();
            });

        EXPECT_TRUE (result.wasOk()) << octal (mode);
        EXPECT_EQ (modeOf (target), octal (mode));
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_EQ (whileWritten.joinIntoString (" "), juce::String ("600")) << octal (mode);
    }
}

TEST_F (FileReplacerTest, TheDataIsOnTheDiskBeforeItTakesTheOldFilesPlace)
{
    const auto target = folder.getChildFile ("kept.curve");
    ASSERT_TRUE (target.replaceWithText ("old"));
    SyncSeen::reset (target);

    // The data before the rename, the folder's names after it.
    EXPECT_TRUE (FileReplacer::replace (target, text ("the new content")).wasOk());
    EXPECT_EQ (SyncSeen::synced.joinIntoString (" | "), "file | folder with the new content");
    EXPECT_EQ (SyncSeen::targetWhenSynced, "old");
    EXPECT_EQ (SyncSeen::bytesWhenSynced, (juce::int64)juce::String ("the new content").length());
    EXPECT_EQ (target.loadFileAsString(), "the new content");

    // A sync that fails fails the save: the old file stays, and the
    // temporary file goes.
    SyncSeen::error = EIO;
    const auto result = FileReplacer::replace (target, text ("never seen"));
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), juce::String (std::strerror (EIO)));
    EXPECT_EQ (SyncSeen::calls, 3);
    EXPECT_EQ (target.loadFileAsString(), "the new content");
    EXPECT_EQ (namesIn (folder), "kept.curve");
}

TEST_F (FileReplacerTest, AFullDiskFailsTheSaveWithinSeconds)
{
    // A write that fails is given up, never retried: under a full disk the
    // save ends at once with the reason, the old file intact.
    const auto target = folder.getChildFile ("full.parameter");
    ASSERT_TRUE (target.replaceWithText ("old"));

    auto result = juce::Result::ok();
    {
        const FileSizeLimit fullDisk (100);
        result = FileReplacer::replace (target, text (juce::String::repeatedString ("x", 200000)));
        EXPECT_FALSE (fullDisk.wasLifted()) << "the save was still writing to the full disk after seconds";
    }

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), juce::String (std::strerror (EFBIG)));
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (namesIn (folder), "full.parameter");
}

// The layout of a save that reaches its file through a linked folder and a
// link that climbs out of it with "..".
TEST_F (FileReplacerTest, LinksAreFollowedAsTheSystemFollowsThem)
{
    struct Case
    {
        const char* name;
        const char* linkText; // the text of linkdir/s/rel.parameter's link, with REAL for the real folder
    };

    const Case cases[] = {
        {"a relative link that climbs out of a linked folder", "../target.parameter"},
        {"an absolute link through the linked folder", "LINKDIR/s/../target.parameter"},
    };

    for (const auto& c : cases)
    {
        const auto real = folder.getChildFile ("real");
        const auto linkdir = folder.getChildFile ("linkdir");
        ASSERT_TRUE (real.getChildFile ("sub").createDirectory());
        ASSERT_TRUE (linkdir.createDirectory());
        const auto target = real.getChildFile ("target.parameter");
        ASSERT_TRUE (target.replaceWithText ("OLD"));
        link (real.getChildFile ("sub").getFullPathName(), linkdir.getChildFile ("s"));
        link (juce::String (c.linkText).replace ("LINKDIR", linkdir.getFullPathName()),
              real.getChildFile ("sub/rel.parameter"));

        const auto saved = linkdir.getChildFile ("s/rel.parameter");
        EXPECT_EQ (FileReplacer::resolve (saved).value_or (juce::File()).getFullPathName(), target.getFullPathName())
            << c.name;

        const auto result = FileReplacer::replace (saved, text ("NEW"));
        EXPECT_TRUE (result.wasOk()) << c.name << ": " << result.getErrorMessage();
        EXPECT_EQ (target.loadFileAsString(), "NEW") << c.name;
        EXPECT_EQ (namesIn (real), "sub target.parameter") << c.name;
        EXPECT_EQ (namesIn (real.getChildFile ("sub")), "rel.parameter") << c.name;
        EXPECT_TRUE (real.getChildFile ("sub/rel.parameter").isSymbolicLink()) << c.name;
        EXPECT_EQ (namesIn (linkdir), "s") << c.name;
        EXPECT_EQ (namesIn (folder), "linkdir real") << c.name;

        real.deleteRecursively();
        linkdir.deleteRecursively();
    }
}

// Where the system would fail to open a link's target, the save fails too,
// and neither the link nor any other file takes the content.
TEST_F (FileReplacerTest, ALinkThatTheSystemCannotFollowIsNotFollowed)
{
    const auto saved = folder.getChildFile ("saved.curve");
    const auto plain = folder.getChildFile ("plain.curve");

    for (const auto* linkText : {"missing/../saved.curve", "missing/new.curve", "plain.curve/", "new.curve/"})
    {
        ASSERT_TRUE (plain.replaceWithText ("plain"));
        link (linkText, saved);

        const auto result = FileReplacer::replace (saved, text ("NEW"));
        EXPECT_TRUE (result.failed()) << linkText;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << linkText;
        EXPECT_TRUE (saved.isSymbolicLink()) << linkText;
        EXPECT_EQ (plain.loadFileAsString(), "plain") << linkText;
        EXPECT_EQ (namesIn (folder), "plain.curve saved.curve") << linkText;

        ::unlink (saved.getFullPathName().toRawUTF8());
    }
}

// A FIFO, a device or a folder under the saved name, or at the end of its
// link, is left as it is, at once: a write must never wait for a reader. A
// link among the application's own files is replaced by a plain file, and
// what it led to is left alone.
TEST_F (FileReplacerTest, ANameThatIsNoRegularFileFailsAtOnceAndIsLeftAlone)
{
    const auto odd = folder.getChildFile ("odd.curve");
    const auto viaLink = folder.getChildFile ("link.curve");

    for (const auto kind : OddFile::kindsToWrite)
    {
        for (const auto& saved : {odd, viaLink})
        {
            const auto name = juce::String (OddFile::nameOf (kind)) + " as " + saved.getFileName();
            link ("odd.curve", viaLink);
            OddFile file (odd, kind, OddFile::Use::writing);
            ASSERT_TRUE (file.wasMade()) << name;
            const auto ownLink = saved.isSymbolicLink();

            auto result = juce::Result::ok();
            FileReplacer::Outcome outcome;
            const auto atOnce = file.returnsAtOnce (
                [&]
                {
                    result = FileReplacer::replace (saved, text ("NEW"));
                    outcome = FileReplacer::replaceOrOverwrite (saved, text ("NEW"));
                });

            EXPECT_TRUE (atOnce) << name << ": the write waited for a reader to open the FIFO";

            EXPECT_TRUE (result.failed()) << name;
            EXPECT_EQ (outcome.opened, ownLink) << name;
            EXPECT_EQ (outcome.result.wasOk(), ownLink) << name;

            struct stat st
            {
            };
            ASSERT_EQ (::lstat (odd.getFullPathName().toRawUTF8(), &st), 0) << name;
            EXPECT_EQ (S_ISREG (st.st_mode), ownLink && saved == odd) << name;
            EXPECT_EQ (viaLink.isSymbolicLink(), ! (ownLink && saved == viaLink)) << name;

            if (ownLink)
            {
                EXPECT_EQ (saved.loadFileAsString(), "NEW") << name;
            }

            EXPECT_EQ (namesIn (folder), "link.curve odd.curve") << name;
            ::unlink (viaLink.getFullPathName().toRawUTF8());
        }
    }
}

namespace
{
// Puts `content` into the file at `path` in place, as a folder that
// refuses new files allows.
bool put (const juce::File& file, const juce::String& content)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_TRUNC | O_CLOEXEC);

    if (fd < 0)
        return false;

    const auto bytes = content.toStdString();
    const auto written = ::write (fd, bytes.data(), bytes.size());
    ::close (fd);
    return written == (ssize_t)bytes.size();
}

// A save (replace: a link is followed) and a load's rewrite
// (replaceOrOverwrite: a link is replaced), each as a result.
struct WriteKind
{
    const char* name;
    juce::Result (*write) (const juce::File&, const FileReplacer::Writer&);
};

const WriteKind writeKinds[] = {
    {"save", [] (const juce::File& f, const FileReplacer::Writer& w) { return FileReplacer::replace (f, w); }},
    {"load",
     [] (const juce::File& f, const FileReplacer::Writer& w)
     {
         const auto outcome = FileReplacer::replaceOrOverwrite (f, w);
         return outcome.opened ? outcome.result : juce::Result::fail ("not opened");
     }},
};

FileReplacer::Writer textWriter (const juce::String& content)
{
    return [content] (juce::OutputStream& out)
    {
        out << content;
        return juce::Result::ok();
    };
}

// What goes wrong when the files of `folder`, which refuses new files, are
// written: "there.bin" and "link.bin", a link to it.
juce::String inPlaceProblems (const juce::File& folder)
{
    juce::StringArray wrong;
    const auto there = folder.getChildFile ("there.bin");
    const auto viaLink = folder.getChildFile ("link.bin");
    const juce::String old ("an old content, longer than the new");
    const auto expect = [&wrong] (bool ok, const juce::String& what)
    {
        if (! ok)
            wrong.add (what);
    };

    for (const auto& kind : writeKinds)
    {
        const juce::String name (kind.name);

        for (const juce::String content : {"new", "a new content, longer than the old one by far"})
        {
            expect (put (there, old), name + ": the old content could not be put back");
            SyncSeen::reset (there);
            const auto result = kind.write (there, textWriter (content));
            expect (result.wasOk(), name + " of " + content + ": " + result.getErrorMessage());
            expect (there.loadFileAsString() == content, name + " of " + content + ": " + there.loadFileAsString());
            expect (SyncSeen::synced.joinIntoString (" ") == "file",
                    name + " of " + content + ": synced " + SyncSeen::synced.joinIntoString (" "));
        }

        // A disk that does not take the new content keeps the old one.
        expect (put (there, old), name + ": the old content could not be put back");
        auto result = juce::Result::ok();
        {
            const FileSizeLimit fullDisk (10);
            result = kind.write (there, textWriter (juce::String::repeatedString ("x", 200000)));
            expect (! fullDisk.wasLifted(), name + ": still writing to the full disk after seconds");
        }

        expect (result.getErrorMessage() == juce::String (std::strerror (EFBIG)),
                name + " to a full disk: " + result.getErrorMessage());
        expect (there.loadFileAsString() == old, name + " to a full disk left " + there.loadFileAsString());

        // A file that is not there cannot be made.
        result = kind.write (folder.getChildFile ("new.bin"), textWriter ("new"));
        expect (result.failed(), name + " made a file");
    }

    // A save reaches the file through its link; a load's own name is never
    // written through, and here it cannot be replaced.
    expect (FileReplacer::replace (viaLink, textWriter ("through the link")).wasOk(), "the save through the link");
    expect (there.loadFileAsString() == "through the link",
            "the save through the link left " + there.loadFileAsString());
    expect (! FileReplacer::replaceOrOverwrite (viaLink, textWriter ("never")).opened, "the load opened its link");
    expect (there.loadFileAsString() == "through the link", "the load wrote through its link");
    expect (viaLink.isSymbolicLink(), "the link went");
    return wrong.joinIntoString ("\n");
}
} // namespace

// Where the folder refuses a new file, a file there that the user may write
// is written in place, by a save and by a load's rewrite alike, and synced;
// a disk that refuses the new content leaves the old one as it was. The
// folder refuses with EPERM to root (it is made immutable) and with EACCES
// to any other user (it is not theirs): both are met.
TEST_F (FileReplacerTest, WhereNoNewFileCanBeMadeAFileIsWrittenInPlace)
{
    const auto there = folder.getChildFile ("there.bin");
    ASSERT_TRUE (there.replaceWithText ("old"));
    link ("there.bin", folder.getChildFile ("link.bin"));

    {
        const ReadOnlyFolder readOnly (folder);

        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "no folder can be made read-only here";

        EXPECT_EQ (inPlaceProblems (folder), "") << (::geteuid() == 0 ? "root" : "a user");
    }

    EXPECT_EQ (namesIn (folder), "link.bin there.bin");

    if (::geteuid() == 0)
    {
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
        ASSERT_EQ (::chmod (there.getFullPathName().toRawUTF8(), 0666), 0);
        EXPECT_EQ (InChildProcess::asOtherUser ([this] { return inPlaceProblems (folder); }), "") << "another user";
        EXPECT_EQ (namesIn (folder), "link.bin there.bin");
    }

    // Where the folder itself is missing, nothing can be opened either.
    const auto outcome = FileReplacer::replaceOrOverwrite (folder.getChildFile ("gone/new.bin"), text ("new"));
    EXPECT_FALSE (outcome.opened);
    EXPECT_FALSE (folder.getChildFile ("gone").exists());
}

// In a sticky folder open to all, a user may make files but not rename one
// over another user's file, which he may still write: it is written in
// place, and keeps its owner and mode.
TEST_F (FileReplacerTest, InAStickyFolderAnotherUsersFileIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make the files of two users";

    const auto target = folder.getChildFile ("shared.parameter");
    ASSERT_TRUE (target.replaceWithText ("root's old content, longer than the new ones"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0666), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 01777), 0);

    const auto report = InChildProcess::asOtherUser (
        [&]() -> juce::String
        {
            juce::StringArray wrong;

            for (const auto& kind : writeKinds)
            {
                const auto content = juce::String ("by nobody, a ") + kind.name;
                const auto result = kind.write (target, textWriter (content));

                if (result.failed() || target.loadFileAsString() != content)
                    wrong.add (juce::String (kind.name) + ": " + result.getErrorMessage() + ", the file holds " +
                               target.loadFileAsString());
            }

            return wrong.joinIntoString ("; ");
        });

    EXPECT_EQ (report, "");
    EXPECT_EQ (target.loadFileAsString(), "by nobody, a load");
    struct stat st
    {
    };
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_uid, 0u);
    EXPECT_EQ (modeOf (target), "666");
    EXPECT_EQ (namesIn (folder), "shared.parameter");
}

// On a full disk, a write in place fails before it changes a byte: the new
// length is reserved first, holes of a sparse old file included.
TEST_F (FileReplacerTest, AFullDiskKeepsTheOldFileWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a file system of its own";

    const auto report = InChildProcess::run (
        [this]() -> juce::String
        {
            const auto path = folder.getFullPathName();

            // 16 pages, all but the target's own taken by a filler.
            if (! mountSmallFileSystem (path, "size=64k,mode=0755"))
                return "SKIP";

            struct Case
            {
                const char* name;
                juce::int64 oldLength; // "old" at its start, the rest a hole
                size_t newLength;
            };

            juce::StringArray wrong;

            for (const auto& c : {Case{"a longer content", 3, 48 * 1024}, Case{"into the holes", 32 * 1024, 32 * 1024}})
            {
                const auto target = folder.getChildFile ("reveivefft1.bin");
                const auto filler = folder.getChildFile ("filler");
                target.deleteFile();
                filler.deleteFile();

                if (! target.replaceWithText ("old") ||
                    ::truncate (target.getFullPathName().toRawUTF8(), (off_t)c.oldLength) != 0 ||
                    ::chown (target.getFullPathName().toRawUTF8(), InChildProcess::otherUser, 0) != 0)
                    return "SKIP";

                {
                    juce::FileOutputStream fill (filler);
                    const juce::MemoryBlock page (4096, true);

                    while (fill.write (page.getData(), page.getSize()) && fill.getPosition() < 1 << 20)
                        fill.flush();
                }

                const auto before = target.loadFileAsString();
                const auto pid = ::fork();

                if (pid == 0)
                {
                    // As a user who may write the file but not the folder.
                    if (::setgid (InChildProcess::otherGroup) != 0 || ::setuid (InChildProcess::otherUser) != 0)
                        ::_exit (2);

                    for (const auto& kind : writeKinds)
                        if (kind.write (target, textWriter (juce::String::repeatedString ("x", (int)c.newLength)))
                                .getErrorMessage() != juce::String (std::strerror (ENOSPC)))
                            ::_exit (3);

                    ::_exit (0);
                }

                int status = 0;
                ::waitpid (pid, &status, 0);

                if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
                    wrong.add (juce::String (c.name) + ": the writes did not fail with a full disk (" +
                               juce::String (WEXITSTATUS (status)) + ")");

                if (target.loadFileAsString() != before || target.getSize() != c.oldLength)
                    wrong.add (juce::String (c.name) + ": the old file changed");
            }

            return wrong.joinIntoString ("; ");
        });

    if (report == "SKIP")
        GTEST_SKIP() << "no file system of its own could be mounted here";

    EXPECT_EQ (report, "");
}

// What is put at the new file's name just before it is made (a file with a
// longer content, a link to a file elsewhere) is never opened: the write
// takes another hidden name, or (a run's fixed name) does not begin.
TEST_F (FileReplacerTest, WhatIsPutAtTheNewFilesNameIsNeverWrittenThrough)
{
    const auto target = folder.getChildFile ("room.parameter");
    Planter::elsewhere = folder.getChildFile ("elsewhere");

    for (const juce::String kind : {"file", "link"})
    {
        for (const bool fixedName : {false, true})
        {
            const auto name = kind + (fixedName ? " at a fixed name" : " at a hidden name");
            ASSERT_TRUE (target.replaceWithText ("old"));
            ASSERT_TRUE (Planter::elsewhere.replaceWithText ("kept"));
            Planter::kind = kind;
            Planter::planted.clear();
            FileReplacer::beforeNewFile = Planter::plant;

            if (fixedName)
            {
                FileReplacer::Plan plan;
                plan.links = FileReplacer::Links::replace;
                plan.newName = ".room.parameter.part";
                auto why = juce::Result::ok();

                if (auto pending = FileReplacer::begin (target, plan, why))
                {
                    pending->stream() << "new";
                    pending->commit();
                }
            }
            else
            {
                const auto result = FileReplacer::replace (target, text ("new"));
                EXPECT_TRUE (result.wasOk()) << name << ": " << result.getErrorMessage();
                EXPECT_EQ (target.loadFileAsString(), "new") << name;
            }

            FileReplacer::beforeNewFile = nullptr;
            ASSERT_EQ (Planter::planted.size(), 1) << name;
            const juce::File planted (Planter::planted[0]);
            EXPECT_FALSE (target.isSymbolicLink()) << name;
            EXPECT_TRUE (target.loadFileAsString() == "old" || target.loadFileAsString() == "new")
                << name << ": " << target.loadFileAsString();
            EXPECT_EQ (Planter::elsewhere.loadFileAsString(), "kept") << name;

            if (kind == "file" && planted.existsAsFile())
            {
                EXPECT_EQ (planted.loadFileAsString(), "PLANTED, LONGER THAN THE NEW CONTENT") << name;
            }

            ::unlink (planted.getFullPathName().toRawUTF8());
            EXPECT_EQ (namesIn (folder), "elsewhere room.parameter") << name;
        }
    }
}

// The new file's hidden name fits the system's limit of 255 bytes whatever
// the target's name, and is never cut inside a character.
TEST_F (FileReplacerTest, ANameUpToTheSystemsLimitSaves)
{
    struct Case
    {
        const char* name;
        juce::String leaf;
    };

    const auto longest = [] (const char* character, int times)
    { return juce::String::repeatedString (juce::String::fromUTF8 (character), times); };

    const Case cases[] = {
        {"243 bytes", longest ("a", 233) + ".parameter"},
        {"250 bytes", longest ("b", 244) + ".curve"},
        {"255 bytes", longest ("c", 245) + ".parameter"},
        {"255 bytes of two-byte characters and one more", longest ("\xc3\xa9", 127) + "x"},
        {"255 bytes of three-byte characters", longest ("\xe2\x82\xac", 85)},
    };

    for (const auto& c : cases)
    {
        ASSERT_LE (std::strlen (c.leaf.toRawUTF8()), (size_t)255) << c.name;
        const auto target = folder.getChildFile (c.leaf);

        for (const auto* content : {"first", "second"})
        {
            juce::StringArray hidden;
            const auto result = FileReplacer::replace (
                target,
                [&] (juce::OutputStream& out)
                {
                    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.saving"))
                        hidden.add (f.getFileName());

                    out << content;
                    return juce::Result::ok();
                });

            EXPECT_TRUE (result.wasOk()) << c.name << ": " << result.getErrorMessage();
            EXPECT_EQ (target.loadFileAsString(), content) << c.name;
            ASSERT_EQ (hidden.size(), 1) << c.name;
            EXPECT_TRUE (FileReplacer::isNewFileName (hidden[0])) << c.name;
            EXPECT_LE (std::strlen (hidden[0].toRawUTF8()), (size_t)255) << c.name;
            EXPECT_TRUE (hidden[0].startsWith ("." + c.leaf.substring (0, 20))) << c.name;
        }

        EXPECT_EQ (namesIn (folder), c.leaf) << c.name;
        target.deleteFile();
    }
}

// The writer's hidden files are told from any other file, and those left
// by a write that never ended go; nothing else does.
TEST_F (FileReplacerTest, LeftoversOfTheWriterAreRemovedAndNothingElse)
{
    EXPECT_EQ (FileReplacer::newFileName ("room.parameter", 0x0123abcd), ".room.parameter.0123abcd.saving");
    EXPECT_TRUE (FileReplacer::isNewFileName (FileReplacer::newFileName ("reg", 0)));

    for (const auto* left : {".room.parameter.0123abcd.saving", ".x.ffffffff.saving"})
        ASSERT_TRUE (folder.getChildFile (left).replaceWithText ("left"));

    const juce::StringArray kept{".a.0123ABCD.saving", ".a.0123abc.saving", ".notes.saving",
                                 ".reg.part",          "room.parameter",    "room.parameter.0123abcd.saving"};

    for (const auto& name : kept)
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("kept"));

    ASSERT_TRUE (folder.getChildFile (".d.00000000.saving").createDirectory());
    link ("room.parameter", folder.getChildFile (".l.00000000.saving"));

    FileReplacer::removeLeftovers (folder);
    EXPECT_EQ (namesIn (folder), ".a.0123ABCD.saving .a.0123abc.saving .d.00000000.saving .l.00000000.saving "
                                 ".notes.saving .reg.part room.parameter room.parameter.0123abcd.saving");

    // A folder that is not there is no trouble.
    FileReplacer::removeLeftovers (folder.getChildFile ("gone"));
}

// A save through a chain of links reaches the file at its end, as the
// system's own open does, up to the number of links the system follows; one
// more is a loop to it, and the save fails leaving everything as it was.
TEST_F (FileReplacerTest, ASaveThroughAChainOfLinksReachesItsFile)
{
    const auto target = folder.getChildFile ("target.curve");

    for (const int links : {1, 12, 40, 41})
    {
        ASSERT_TRUE (target.replaceWithText ("OLD"));

        for (int i = 0; i < links; ++i)
            link (i + 1 < links ? "link" + juce::String (i + 1) : juce::String ("target.curve"),
                  folder.getChildFile ("link" + juce::String (i)));

        const auto saved = folder.getChildFile ("link0");
        const auto opens = std::fopen (saved.getFullPathName().toRawUTF8(), "r");
        const auto systemFollows = opens != nullptr;

        if (opens != nullptr)
            std::fclose (opens);

        EXPECT_EQ (systemFollows, links <= 40) << links << " links";

        const auto result = FileReplacer::replace (saved, text ("NEW"));
        EXPECT_EQ (result.wasOk(), systemFollows) << links << " links: " << result.getErrorMessage();
        EXPECT_EQ (target.loadFileAsString(), juce::String (systemFollows ? "NEW" : "OLD")) << links << " links";
        EXPECT_TRUE (saved.isSymbolicLink()) << links << " links";

        for (int i = 0; i < links; ++i)
            ::unlink (folder.getChildFile ("link" + juce::String (i)).getFullPathName().toRawUTF8());

        EXPECT_EQ (namesIn (folder), "target.curve") << links << " links";
    }
}

// A replaced file keeps its owner and group. Where they cannot be kept (a
// user who is not root replaces another's file), the set-ID bits go rather
// than come to the writer.
TEST_F (FileReplacerTest, AReplacedFileKeepsItsOwnerAndGroupOrLosesItsSetIdBits)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";

    const auto target = folder.getChildFile ("theirs.curve");
    ASSERT_TRUE (target.replaceWithText ("old"));
    const auto path = target.getFullPathName().toStdString();
    ASSERT_EQ (::chown (path.c_str(), InChildProcess::otherUser, InChildProcess::otherGroup), 0);
    ASSERT_EQ (::chmod (path.c_str(), 04755), 0);

    for (const auto links : {FileReplacer::Links::follow, FileReplacer::Links::replace})
    {
        ASSERT_TRUE (FileReplacer::replace (target, text ("new"), links).wasOk());

        struct stat st
        {
        };
        ASSERT_EQ (::stat (path.c_str(), &st), 0);
        EXPECT_EQ (st.st_uid, InChildProcess::otherUser);
        EXPECT_EQ (st.st_gid, InChildProcess::otherGroup);
        EXPECT_EQ (octal (st.st_mode & 07777), "4755");
    }

    // Root's file, written by another user in a folder open to all.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_EQ (::chown (path.c_str(), 0, 0), 0);
    ASSERT_EQ (::chmod (path.c_str(), 06777), 0);

    const auto report = InChildProcess::asOtherUser (
        [&]() -> juce::String
        {
            const auto result = FileReplacer::replace (target, text ("by another"));

            if (result.failed())
                return result.getErrorMessage();

            struct stat st
            {
            };
            ::stat (path.c_str(), &st);
            return st.st_uid == InChildProcess::otherUser && (st.st_mode & 07777) == 0777
                       ? juce::String()
                       : "owner " + juce::String ((int)st.st_uid) + ", mode " + octal (st.st_mode & 07777);
        });

    EXPECT_EQ (report, "");
    EXPECT_EQ (target.loadFileAsString(), "by another");
}

// A file the user may not write is left as it is, even in a folder where
// the user may make files: a replace does nothing an open for writing could
// not do.
TEST_F (FileReplacerTest, AFileTheUserMayNotWriteIsLeftAsItIs)
{
    const auto target = folder.getChildFile ("reg");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0400), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);

    const auto report = InChildProcess::asOtherUser (
        [&]() -> juce::String
        {
            juce::StringArray wrong;

            if (FileReplacer::replace (target, text ("new")).wasOk())
                wrong.add ("the save replaced it");

            if (const auto outcome = FileReplacer::replaceOrOverwrite (target, text ("new")); outcome.opened)
                wrong.add ("the load wrote it");

            auto why = juce::Result::ok();
            FileReplacer::Plan run;
            run.links = FileReplacer::Links::replace;
            run.newName = ".reg.part";

            if (FileReplacer::begin (target, run, why) != nullptr)
                wrong.add ("a run began");

            return wrong.joinIntoString ("; ");
        });

    EXPECT_EQ (report, "");
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (modeOf (target), "400");
    EXPECT_EQ (namesIn (folder), "reg");
}

// A full disk or quota when the new file is made keeps the old file and is
// reported: the file is never written in place for it.
TEST_F (FileReplacerTest, AFullDiskKeepsTheOldFileAndIsReported)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a file system of its own";

    const auto report = InChildProcess::run (
        [this]() -> juce::String
        {
            const auto path = folder.getFullPathName();

            // A file system with room for its folder and one file only.
            if (! mountSmallFileSystem (path, "size=1m,nr_inodes=2"))
                return "SKIP";

            const auto target = folder.getChildFile ("reveivefft1.bin");

            if (! target.replaceWithText ("the old result"))
                return "SKIP";

            const auto outcome = FileReplacer::replaceOrOverwrite (target, text ("the new result"));
            juce::StringArray wrong;

            if (! outcome.opened || outcome.result.getErrorMessage() != juce::String (std::strerror (ENOSPC)))
                wrong.add ("outcome " + juce::String ((int)outcome.opened) + " " + outcome.result.getErrorMessage());

            if (target.loadFileAsString() != "the old result")
                wrong.add ("the file holds \"" + target.loadFileAsString() + "\"");

            return wrong.joinIntoString ("; ");
        });

    if (report == "SKIP")
        GTEST_SKIP() << "no file system of its own could be mounted here";

    EXPECT_EQ (report, "");
}
