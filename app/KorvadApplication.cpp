#include "app/KorvadApplication.h"
#include "app/DemoBackgroundThread.h"
#include "app/MainComponent.h"
#include "link/BlockWriter.h"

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
    // Runs an application that was killed never ended are of no use now.
    BlockWriter::removeLeftRuns();
    FileReplacer::removeLeftovers (juce::File::getSpecialLocation (juce::File::userMusicDirectory));
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });

    chooseDefaultTypeface();
    // Before the window, so that no event of it can wait unseen.
    queueWake = std::make_unique<WindowQueueWake>();
    mainWindow.reset (new MainWindow (getApplicationName()));
}

void KorvadApplication::shutdown()
{
    mainWindow = nullptr;
    queueWake = nullptr;
    quitSignals = nullptr;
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
