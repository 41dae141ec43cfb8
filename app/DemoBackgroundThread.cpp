#include "app/DemoBackgroundThread.h"

#include "app/FileAlerts.h"
#include "files/ParameterFile.h"

DemoBackgroundThread::DemoBackgroundThread (int maxNumToSave, const juce::File& target, XmlChildList settings)
    : juce::ThreadWithProgressWindow ("busy saving parameters", true, false, 10000, {}, nullptr), maxNum (maxNumToSave),
      chosenSave (target), allValue (std::move (settings))
{
    current = this;
}

DemoBackgroundThread::~DemoBackgroundThread()
{
    // The thread has ended here (see timerCallback and stopForQuit); no
    // progress is handed on after this.
    cancelPendingUpdate();

    if (current == this)
        current = nullptr;
}

void DemoBackgroundThread::run()
{
    savedSoFar = -1.0;
    triggerAsyncUpdate();
    saveBinFile();
    allValue = {};
    savedSoFar = 1.0;
    triggerAsyncUpdate();
}

void DemoBackgroundThread::handleAsyncUpdate()
{
    setProgress (savedSoFar);
}

void DemoBackgroundThread::saveBinFile()
{
    // The cache files only ever change whole (a run of blocks replaces its
    // file once complete), so they are read as they stand.
    result = ParameterFile::write (
        chosenSave, allValue, maxNum, {},
        [this] (double p)
        {
            savedSoFar = p;
            triggerAsyncUpdate();
        },
        [this] { return threadShouldExit(); });
}

void DemoBackgroundThread::threadComplete (bool userPressedCancel)
{
    if (quitWhenDone)
    {
        if (userPressedCancel || result.failed())
            tellWhyNotSaved (userPressedCancel);

        const auto quit = std::move (quitWhenDone);
        delete this;
        quit();
        return;
    }

    // Only a save whose thread did all of its work says so.
    if (userPressedCancel)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, " ", "You pressed cancel!", {});
    else if (result.failed())
        FileAlerts::showSaveFailure (chosenSave, result.getErrorMessage());
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, " ", "save parameter ok!", {});

    delete this;
}

bool DemoBackgroundThread::quitAfterSave (std::function<void()> quit, int waitMs)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (current == nullptr)
        return false;

    // A second request while the first one waits changes nothing.
    if (current->quitWhenDone)
        return true;

    current->quitWhenDone = std::move (quit);
    current->quitBound.startTimer (waitMs);
    return true;
}

void DemoBackgroundThread::stopForQuit()
{
    // A save stopped before its end drops its new file and leaves the file
    // as it was. A thread that cannot be stopped (stuck in the kernel) is
    // left to the process's end.
    const auto quit = std::move (quitWhenDone);
    quitWhenDone = nullptr;
    signalThreadShouldExit();
    const auto ended = waitForThreadToExit (stopWaitMs);

    // It may have got to its end meanwhile.
    if (! (ended && result.wasOk()))
        tellWhyNotSaved (true);

    if (ended)
        delete this;
    else
        current = nullptr;

    quit();
}

void DemoBackgroundThread::tellWhyNotSaved (bool stopped) const
{
    const auto reason =
        stopped ? juce::String ("the application quit before the save was complete") : result.getErrorMessage();
    std::fprintf (stderr, "The parameter file %s was not saved: %s. It was left as it was.\n",
                  chosenSave.getFullPathName().toRawUTF8(), reason.toRawUTF8());
}
