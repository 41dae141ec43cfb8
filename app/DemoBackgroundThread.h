#pragma once

#include "files/XmlChildList.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Collects the cache files and writes a parameter file on its own thread,
// behind a modal progress window ("busy saving parameters", no cancel
// button), then tells the user how it went and deletes itself. Made on
// the heap and started with launchThread.
class DemoBackgroundThread : public juce::ThreadWithProgressWindow
{
public:
    // `settings` are the children gathered on the message thread; the
    // measured results 1 .. maxNum are collected with the other caches.
    DemoBackgroundThread (int maxNum, const juce::File& target, XmlChildList settings);
    ~DemoBackgroundThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    // Collects the cache files' words and writes the file.
    void saveBinFile();

private:
    const int maxNum;
    const juce::File chosenSave;
    XmlChildList allValue;

    // Ok only once the file has been written in full.
    juce::Result result = juce::Result::fail ("The save did not finish");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoBackgroundThread)
};
