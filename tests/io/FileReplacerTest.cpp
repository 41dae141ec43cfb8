#include "io/FileReplacer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/InChildProcess.h"
#include "tests/support/OddFile.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

    static int sync (int fd)
    {
        ++calls;
        targetWhenSynced = target.loadFileAsString();
        struct stat st
        {
        };
        ::fstat (fd, &st);
        bytesWhenSynced = st.st_size;

        if (error == 0)
            return ::fsync (fd);

        errno = error;
        return -1;
    }
};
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
                for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*_temp*"))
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
    SyncSeen::calls = 0;
    SyncSeen::target = target;
    SyncSeen::error = 0;
    FileReplacer::syncData = SyncSeen::sync;

    EXPECT_TRUE (FileReplacer::replace (target, text ("the new content")).wasOk());
    EXPECT_EQ (SyncSeen::calls, 1);
    EXPECT_EQ (SyncSeen::targetWhenSynced, "old");
    EXPECT_EQ (SyncSeen::bytesWhenSynced, (juce::int64)juce::String ("the new content").length());
    EXPECT_EQ (target.loadFileAsString(), "the new content");

    // A sync that fails fails the save: the old file stays, and the
    // temporary file goes.
    SyncSeen::error = EIO;
    const auto result = FileReplacer::replace (target, text ("never seen"));
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), juce::String (std::strerror (EIO)));
    EXPECT_EQ (SyncSeen::calls, 2);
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

TEST_F (FileReplacerTest, WhereNoTemporaryFileCanBeMadeOnlyTheOverwriteWrites)
{
    const auto there = folder.getChildFile ("there.bin");
    const auto viaLink = folder.getChildFile ("link.bin");
    const auto notThere = folder.getChildFile ("new.bin");
    ASSERT_TRUE (there.replaceWithText ("an old content, longer than the new"));
    link ("there.bin", viaLink);

    {
        const ReadOnlyFolder readOnly (folder);

        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "no folder can be made read-only here";

        // A save keeps its whole-or-nothing rule: without a temporary file
        // it fails, and the file keeps its content.
        const auto replaced = FileReplacer::replace (there, text ("new"));
        EXPECT_TRUE (replaced.failed());
        EXPECT_EQ (there.loadFileAsString(), "an old content, longer than the new");

        // Written in place, as "wb" does: emptied, then filled.
        auto outcome = FileReplacer::replaceOrOverwrite (there, text ("new"));
        EXPECT_TRUE (outcome.opened);
        EXPECT_TRUE (outcome.result.wasOk()) << outcome.result.getErrorMessage();
        EXPECT_EQ (there.loadFileAsString(), "new");

        // Never through a link: the link cannot be replaced here, so
        // nothing is written.
        outcome = FileReplacer::replaceOrOverwrite (viaLink, text ("through the link"));
        EXPECT_FALSE (outcome.opened);
        EXPECT_EQ (there.loadFileAsString(), "new");
        EXPECT_TRUE (viaLink.isSymbolicLink());

        // A file that is not there cannot be made: nothing is opened.
        outcome = FileReplacer::replaceOrOverwrite (notThere, text ("new"));
        EXPECT_FALSE (outcome.opened);

        // A failure once writing has begun is one.
        {
            const FileSizeLimit fullDisk (10);
            outcome = FileReplacer::replaceOrOverwrite (there, text (juce::String::repeatedString ("x", 200000)));
            EXPECT_FALSE (fullDisk.wasLifted()) << "the write was still going on after seconds";
        }

        EXPECT_TRUE (outcome.opened);
        EXPECT_EQ (outcome.result.getErrorMessage(), juce::String (std::strerror (EFBIG)));
    }

    EXPECT_EQ (namesIn (folder), "link.bin there.bin");

    // Where the folder itself is missing, nothing can be opened either.
    const auto outcome = FileReplacer::replaceOrOverwrite (folder.getChildFile ("gone/new.bin"), text ("new"));
    EXPECT_FALSE (outcome.opened);
    EXPECT_FALSE (folder.getChildFile ("gone").exists());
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
            if (::unshare (CLONE_NEWNS) != 0 || ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount ("tmpfs", path.toRawUTF8(), "tmpfs", 0, "size=1m,nr_inodes=2") != 0)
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
