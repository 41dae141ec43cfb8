#include "app/KorvadApplication.h"
#include "app/MainComponent.h"

const juce::String KorvadApplication::getApplicationName()
{
    return "QYD";
}
const juce::String KorvadApplication::getApplicationVersion()
{
    return "1.0.0";
}
bool KorvadApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void KorvadApplication::chooseDefaultTypeface()
{
    static const juce::String wanted ("Avenir Next");

    if (juce::Font::findAllTypefaceNames().contains (wanted))
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (wanted);
}

void KorvadApplication::initialise (const juce::String&)
{
    chooseDefaultTypeface();
    mainWindow.reset (new MainWindow (getApplicationName()));
}

void KorvadApplication::shutdown()
{
    mainWindow = nullptr;
}

void KorvadApplication::anotherInstanceStarted (const juce::String&) {}

void KorvadApplication::systemRequestedQuit()
{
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
