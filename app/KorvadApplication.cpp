#include "app/KorvadApplication.h"
#include "app/DemoBackgroundThread.h"
#include "app/MainComponent.h"
#include "link/BlockWriter.h"
#include "link/CacheFiles.h"
#include "link/Receiver.h"

#include "BinaryData.h"

const juce::String KorvadApplication::getApplicationName()
{
    return JUCE_APPLICATION_NAME_STRING;
}
const juce::String KorvadApplication::getApplicationVersion()
{
    return JUCE_APPLICATION_VERSION_STRING;
}
bool KorvadApplication::moreThanOneInstanceAllowed()
{
    // The framework's check is one per machine; one per Music folder is
    // kept by MusicFolderLock instead.
    return true;
}

void KorvadApplication::chooseDefaultTypeface()
{
    static const juce::String wanted ("Avenir Next");

    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();

    if (juce::Font::findAllTypefaceNames().contains (wanted))
    {
        look.setDefaultSansSerifTypefaceName (wanted);
        return;
    }

    // Loaded from the program itself, so no machine's font folders decide it.
    look.setDefaultSansSerifTypeface (juce::Typeface::createSystemTypefaceFor (
        BinaryData::OpenSansRegular_ttf, (size_t)BinaryData::OpenSansRegular_ttfSize));
}

void KorvadApplication::initialise (const juce::String&)
{
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });

    // Before anything in the Music folder is touched: a second application
    // there would remove the first one's open runs and lose their results.
    musicFolderLock = std::make_unique<MusicFolderLock> (CacheFiles::musicFolder());

    chooseDefaultTypeface();

    // Before any window (the box below too), so that no event of it can
    // wait unseen.
    queueWake = std::make_unique<WindowQueueWake>();
    displayLossExit = std::make_unique<DisplayLossExit> ([this] { endForLostDisplay(); });

    if (musicFolderLock->getState() == MusicFolderLock::State::heldElsewhere)
    {
        refuseSecondStart();
        return;
    }

    // Only under the lock: elsewhere the hidden files could be another
    // application's open runs. Runs an application that was killed never
    // ended are of no use now.
    if (musicFolderLock->getState() == MusicFolderLock::State::held)
    {
        BlockWriter::removeLeftRuns();
        FileReplacer::removeLeftovers (CacheFiles::musicFolder());
    }

    mainWindow.reset (new MainWindow (getApplicationName()));
}

void KorvadApplication::shutdown()
{
    mainWindow = nullptr;
    queueWake = nullptr;
    quitSignals = nullptr;
    // Last: closing the windows still talks to the display, which may be
    // going (a quit signal at log-out).
    displayLossExit = nullptr;
    musicFolderLock = nullptr;
}

void KorvadApplication::endForLostDisplay()
{
    // The open run is the message thread's; elsewhere it is left to the
    // clean-up below.
    if (juce::MessageManager::existsAndIsCurrentThread())
        Receiver::blockWriter.abandonRun();

    // A save cut short by the ending leaves its hidden new file: it goes too.
    if (musicFolderLock != nullptr && musicFolderLock->getState() == MusicFolderLock::State::held)
    {
        BlockWriter::removeLeftRuns();
        FileReplacer::removeLeftovers (CacheFiles::musicFolder());
    }
}

void KorvadApplication::refuseSecondStart()
{
    setApplicationReturnValue (1);

    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::WarningIcon)
                       .withTitle ("Already running")
                       .withMessage ("Harmoset is already running for the Music folder\n" +
                                     CacheFiles::musicFolder().getFullPathName() +
                                     "\n\nUse the window that is open. This one closes and changes nothing.")
                       .withButton ("OK");

    juce::AlertWindow::showAsync (options, [this] (int) { quit(); });
}

void KorvadApplication::anotherInstanceStarted (const juce::String&) {}

void KorvadApplication::systemRequestedQuit()
{
    // A parameter save under way ends first (bounded), so that the save the
    // user asked for is neither cut nor dropped without a word.
    if (! DemoBackgroundThread::quitAfterSave ([] { quit(); }))
        quit();
}

KorvadApplication::MainWindow::MainWindow (juce::String)
    : juce::DocumentWindow (
          " Harmoset Calibration Software",
          juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
          juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
{
    setUsingNativeTitleBar (false);
    setContentOwned (new MainContentComponent(), true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void KorvadApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new KorvadApplication();
}
