#pragma once

#include "files/XmlChildList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

// Collects the cache files and writes a parameter file on its own thread,
// behind a modal progress window ("busy saving parameters", no cancel
// button), then tells the user how it went and deletes itself. Made on
// the heap and started with launchThread.
class DemoBackgroundThread : private juce::AsyncUpdater, public juce::ThreadWithProgressWindow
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

    // How long a quit waits for a save under way: a save of today's 3 MB
    // takes some 20 ms (tools/bench save_bench), of the largest file (25
    // MiB) well under a second, so this leaves room for a slow disk or a
    // network folder and stays far inside the time a session's end gives a
    // process before it is killed (systemd: 90 s).
    static constexpr int quitWaitMs = 10000;

    // How long a save told to stop at that bound is given to end.
    static constexpr int stopWaitMs = 2000;

    // For the application's quit, on the message thread: false when no save
    // is under way. Otherwise the save is let finish and `quit` is called
    // once it has; a save still running after `waitMs` is stopped (its new
    // file goes, the file keeps its earlier content) before `quit` is
    // called. Either way a save that did not write its file says so on the
    // standard error, as no box can show any more.
    static bool quitAfterSave (std::function<void()> quit, int waitMs = quitWaitMs);

    // True while a save's thread object is alive (message thread only).
    static bool isSaving() noexcept { return current != nullptr; }

private:
    void handleAsyncUpdate() override;
    void stopForQuit();
    void tellWhyNotSaved (bool stopped) const;

    const int maxNum;
    const juce::File chosenSave;
    XmlChildList allValue;

    // Written by the saving thread, handed to the progress bar on the
    // message thread: the framework's own value is a plain double that its
    // bar reads there.
    std::atomic<double> savedSoFar{-1.0};

    // Ok only once the file has been written in full.
    juce::Result result = juce::Result::fail ("The save did not finish");

    // Called once this save has ended, when the application waits to quit.
    std::function<void()> quitWhenDone;

    static inline DemoBackgroundThread* current = nullptr;

    // Stops a save that outlasts the quit's wait. It goes with the save, so
    // it never fires for one that has ended, and leaves nothing behind.
    struct QuitBound : juce::Timer
    {
        explicit QuitBound (DemoBackgroundThread& s) : save (s) {}

        void timerCallback() override
        {
            stopTimer();

            if (save.quitWhenDone)
                save.stopForQuit();
        }

        DemoBackgroundThread& save;
    };

    QuitBound quitBound{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoBackgroundThread)
};
