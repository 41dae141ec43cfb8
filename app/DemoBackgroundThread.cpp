#include "app/DemoBackgroundThread.h"

#include "app/FileAlerts.h"
#include "files/ParameterFile.h"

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
    // The cache files only ever change whole (a run of blocks replaces its
    // file once complete), so they are read as they stand.
    result = ParameterFile::write (
        chosenSave, allValue, maxNum, {}, [this] (double p) { setProgress (p); },
        [this] { return threadShouldExit(); });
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
