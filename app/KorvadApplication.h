#pragma once

#include "app/DisplayLossExit.h"
#include "app/MusicFolderLock.h"
#include "app/QuitSignals.h"
#include "app/WindowQueueWake.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KorvadApplication : public juce::JUCEApplication
{
public:
    KorvadApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (juce::String name);
        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    // "Avenir Next" where it is installed. Elsewhere (Debian has none) the
    // platform's sans-serif face is much wider and the window would cut its
    // texts, so the default becomes the embedded Open Sans: at the same font
    // height its glyphs are about as wide as Avenir Next's.
    static void chooseDefaultTypeface();

private:
    // Ends what this application has open in the Music folder, just before
    // the process leaves because its display has gone.
    void endForLostDisplay();

    // Says that another application has the Music folder, then quits.
    void refuseSecondStart();

    std::unique_ptr<MusicFolderLock> musicFolderLock;
    std::unique_ptr<DisplayLossExit> displayLossExit;
    std::unique_ptr<WindowQueueWake> queueWake;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<QuitSignals> quitSignals;
};

juce::JUCEApplicationBase* juce_CreateApplication();
