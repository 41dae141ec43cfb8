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
        [this] (double p) { setProgress (p); });
}

std::optional<std::vector<juce::int32>> DemoBackgroundThread::readWhenQuiet (const juce::String& path,
                                                                             std::size_t maxWords)
{
    // The block writer fills the cache files on the message thread only, so
    // holding the message-manager lock keeps it from writing while the
    // words are taken (well under a millisecond per file). While a run of
    // blocks is under way (a cache file open between its markers) the read
    // waits for the run to end, but not for ever: a run whose closing
    // marker was lost would never end, and then the files are taken as
    // they stand.
    for (;;)
    {
        {
            const juce::MessageManagerLock lock (this);

            if (! lock.lockWasGained())
                return std::nullopt;

            if (! Receiver::blockWriter.isFilling() || juce::Time::getMillisecondCounter() >= quietDeadline)
                return CacheWords::readFile (path, maxWords);
        }

        wait (10);
    }
}

void DemoBackgroundThread::threadComplete (bool userPressedCancel)
{
    if (result.failed())
        FileAlerts::showSaveFailure (chosenSave, result.getErrorMessage());
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, " ",
                                                userPressedCancel ? "You pressed cancel!" : "save parameter ok!", {});

    delete this;
}
