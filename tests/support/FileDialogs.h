#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/FindChild.h"

// Types a file's path into the next file chooser that opens (the
// framework's own dialog where the desktop has none) and presses Return, as
// a user would, and notes what the user met there. A chooser that does not
// take the path is closed after two seconds, so a test never waits for ever.
// Make one before the operation that opens the chooser.
class ChooserTyper : private juce::Timer
{
public:
    explicit ChooserTyper (const juce::File& fileToType, const juce::String& otherExtensionToTry = "txt")
        : file (fileToType), otherExtension (otherExtensionToTry)
    {
        startTimer (50);
    }

    ~ChooserTyper() override { stopTimer(); }

    juce::String title;
    juce::File folder;
    bool takesTheFile = false;        // its filter lets the typed file through
    bool takesOtherExtensions = true; // ... and the same name with the other extension

private:
    void timerCallback() override
    {
        if (typed)
        {
            if (typedInto != nullptr && typedInto->isCurrentlyModal() &&
                juce::Time::getMillisecondCounter() - typedAt > 2000)
                typedInto->exitModalState (0);
            return;
        }

        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        {
            auto* window = juce::TopLevelWindow::getTopLevelWindow (i);
            auto* browser = window == nullptr ? nullptr : findChildOf<juce::FileBrowserComponent> (*window);

            if (browser == nullptr)
                continue;

            title = window->getName();
            folder = browser->getRoot();
            takesTheFile = browser->isFileSuitable (file);
            takesOtherExtensions = browser->isFileSuitable (file.withFileExtension (otherExtension));
            typed = true;
            typedInto = window;
            typedAt = juce::Time::getMillisecondCounter();

            auto* box = findChildOf<juce::TextEditor> (*browser);
            box->setText (file.getFullPathName());
            box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            return;
        }
    }

    const juce::File file;
    const juce::String otherExtension;
    bool typed = false;
    juce::Component::SafePointer<juce::Component> typedInto;
    juce::uint32 typedAt = 0;
};
