#include "files/DemoBackgroundThread.h"

#include "files/FileAlerts.h"
#include "files/ParameterFile.h"
#include "link/CacheWords.h"
#include "link/Receiver.h"

DemoBackgroundThread::DemoBackgroundThread (int maxNumToSave, const juce::File& target, XmlChildList settings)
    : juce::ThreadWithProgressWindow ("busy saving parameters", true, false, 10000, {}, nullptr), maxNum (maxNumToSave),
      chosenSave (target), allValue (std::move (settings))
{
}

DemoBackgroundThread::~DemoBackgroundThread() = default;

void DemoBackgroundThread::run()
{
    setProgress (-1.0);
    saveBinFile();
    allValue = {};
    setProgress (1.0);
}

void DemoBackgroundThread::saveBinFile()
{
    quietDeadline = juce::Time::getMillisecondCounter() + (juce::uint32)quietWaitMs;

    result = ParameterFile::write (
        chosenSave, allValue, maxNum,
        [this] (const juce::String& path, std::size_t maxWords) { return readWhenQuiet (path, maxWords); },
        [this] (double p) { setProgress (p); }, [this] { return stopped || threadShouldExit(); });
}

std::optional<DemoBackgroundThread::WriterState> DemoBackgroundThread::writerState()
{
    const juce::MessageManagerLock lock (this);

    // Not gained: the thread is being stopped, or the application is going.
    if (! lock.lockWasGained())
    {
        stopped = true;
        return std::nullopt;
    }

    return WriterState{Receiver::blockWriter.isFilling(), Receiver::blockWriter.getBlockCount()};
}

std::optional<std::vector<juce::int32>> DemoBackgroundThread::readWhenQuiet (const juce::String& path,
                                                                             std::size_t maxWords)
{
    // The block writer fills the cache files on the message thread, so its
    // state is looked at under the message-manager lock; the file itself is
    // read outside the lock, so that a slow file never freezes the window.
    // A read counts when no run of blocks was under way before it and no
    // block reached the writer while it ran (the same block count before
    // and after): the file was then complete and unchanged throughout.
    // Otherwise it is read again, but not for ever: a run whose closing
    // marker was lost would never end, and a peer may send blocks without
    // pause, so after quietWaitMs the files are taken as they stand.
    for (;;)
    {
        const auto before = writerState();

        if (! before.has_value())
            return std::nullopt;

        const auto late = [this] { return juce::Time::getMillisecondCounter() >= quietDeadline; };

        if (before->filling && ! late())
        {
            wait (10);
            continue;
        }

        auto words = CacheWords::readFile (path, maxWords);
        const auto after = writerState();

        if (! after.has_value())
            return std::nullopt;

        if (after->blocks == before->blocks || late())
            return words;
    }
}

void DemoBackgroundThread::threadComplete (bool userPressedCancel)
{
    // Only a save whose thread did all of its work says so.
    if (userPressedCancel)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, " ", "You pressed cancel!", {});
    else if (result.failed())
        FileAlerts::showSaveFailure (chosenSave, result.getErrorMessage());
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, " ", "save parameter ok!", {});

    delete this;
}
