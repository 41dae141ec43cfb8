#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

// Every file the application writes is written whole or not at all: the new
// content goes into a new file beside the target, made for this write alone
// (O_CREAT | O_EXCL | O_NOFOLLOW, so a name that already exists is never
// written through) under a hidden name (see isNewFileName). Once written
// and synced, it gets the old file's mode, owner and group, and takes the
// old file's place in one rename, after which the folder is synced too; on
// any failure before that, the old file stays as it was and the new one
// goes. Where the owner cannot be kept, the set-user-ID and set-group-ID
// bits are dropped rather than handed to another owner.
//
// Where no new file can be made beside the target, or it cannot be renamed
// over the target (EACCES, EPERM, EROFS: a folder the user may not write
// to, a read-only file system, a sticky folder where the target is another
// user's), a target that is a regular file the user may write is written in
// place instead: its new length is reserved first, so that a full disk or
// quota (ENOSPC, EDQUOT) fails before any byte changes, the new content is
// written, a longer old content is cut only then, and the file is synced.
// Never through a link, never into a FIFO or a device.
//
// Links, by whose file it is:
// - The Music folder's cache and result files are the application's own: a
//   symbolic link there is replaced by a plain file, never written through
//   (Links::replace).
// - A file the user chose in a dialog is reached as the kernel reaches it:
//   through its links, to the file they lead to (Links::follow).
//
// A file the user may not write is left as it is: a replace never does what
// an open of that file for writing could not.
class FileReplacer
{
public:
    enum class Links
    {
        replace,
        follow
    };

    // How one write goes.
    struct Plan
    {
        Links links = Links::follow;

        // The new file's name beside the target; empty for a fresh hidden
        // name (see newFileName). A fixed name is cleared first: what
        // stands there is left from a write that never ended, or was put
        // there to be written through.
        juce::String newName;

        // Whether the data is put on the disk before the rename, and the
        // folder after it (or the file, when it is written in place).
        bool sync = true;
    };

    // A new file being written beside its target. Dropped without commit,
    // it goes and the target stays as it was.
    class Pending
    {
    public:
        ~Pending();

        // Buffered; a failed write fails the commit.
        juce::OutputStream& stream();

        // Puts the new file in the target's place, or writes the target in
        // place (see above); the result names the reason of a failure, after
        // which the target is as it was. (Only a failed sync of the folder
        // after the rename fails with the new content in place: it may not
        // be there after a crash.)
        juce::Result commit();

        Pending (const Pending&) = delete;
        Pending& operator= (const Pending&) = delete;

        struct State;

    private:
        friend class FileReplacer;
        explicit Pending (std::unique_ptr<State>);
        std::unique_ptr<State> state;
    };

    // Starts a write of `target`; nothing, with the reason in `why`, when
    // the target is not a regular file (a folder, a FIFO, a device), the
    // user may not write it, a link to follow cannot be followed, or no new
    // file can be made beside it and there is no file to write in place (a
    // missing file, a link to be replaced). A write in place is gathered in
    // memory until the commit, which needs its length first.
    static std::unique_ptr<Pending> begin (const juce::File& target, const Plan& plan, juce::Result& why);

    // The file a write of `target` that follows links replaces: `target`
    // itself, or the file its symbolic links lead to (made there when it does
    // not exist yet), found the way the system finds it, so a ".." in a link
    // climbs from the folder the link really lies in; nothing when that is
    // not a regular file (a folder, a FIFO, a device), its folder cannot be
    // reached, or the links go round in a loop.
    static std::optional<juce::File> resolve (const juce::File& target);

    // Fills the new file; a failed result gives the write up.
    using Writer = std::function<juce::Result (juce::OutputStream&)>;

    // Writes `target` whole with `write` (see begin and Pending::commit), or
    // in place where the folder refuses a new file.
    static juce::Result replace (const juce::File& target, const Writer& write, Links links = Links::follow);

    // What became of a write that may go in place.
    struct Outcome
    {
        // False when the file was left alone without a word: it cannot be
        // written (see begin), or neither a new file nor the file itself
        // can be opened.
        bool opened = false;
        juce::Result result = juce::Result::ok();
    };

    // As replace, for the application's own files (a link is replaced),
    // where what cannot be written at all is passed over in silence.
    static Outcome replaceOrOverwrite (const juce::File& target, const Writer& write);

    // The hidden name of a new file that replaces `targetName`:
    // ".NAME.XXXXXXXX.saving", eight hexadecimal digits of `tag`. A long
    // NAME is cut (never inside a UTF-8 character), so that the whole name
    // fits the system's limit of 255 bytes.
    static juce::String newFileName (const juce::String& targetName, juce::uint32 tag);

    // True for a name newFileName gives.
    static bool isNewFileName (const juce::String& name);

    // Removes the new files of writes that never ended (the application
    // killed, a power cut) from `folder`: regular files only, with a name
    // isNewFileName takes. Only where no write of this application is
    // under way, as at its start.
    static void removeLeftovers (const juce::File& folder);

    // Puts a written file's data, or a folder's names, on the disk before
    // the write counts as done: fsync, unless a test has put a stand-in here.
    static int (*syncData) (int fileDescriptor);

    // For tests: called with the new file's full path just before it is
    // made, so that something can be put in its way.
    static void (*beforeNewFile) (const char* path);
};
