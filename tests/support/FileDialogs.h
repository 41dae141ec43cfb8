#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The first descendant of the given type, depth first.
template <typename Widget> Widget* findChildOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* w = dynamic_cast<Widget*> (child))
            return w;

        if (auto* w = findChildOf<Widget> (*child))
            return w;
    }

    return nullptr;
}

// What a user met in a file chooser (the framework's own dialog where the
// desktop has none).
struct ChooserSeen
{
    juce::String title;
    juce::File folder;
    bool takesTheFile = false;        // its filter lets the typed file through
    bool takesOtherExtensions = true; // ... and the same name ending in ".txt"
};

// Once the next file chooser opens, types `file` into it and presses
// Return, as a user would. A dialog that does not take it is closed after
// two seconds, so a test never waits for ever. Call before the operation
// that opens the chooser; `seen` is filled in while it is open.
inline void typeIntoNextChooser (const juce::File& file, std::shared_ptr<ChooserSeen> seen)
{
    juce::Timer::callAfterDelay (
        50,
        [file, seen]
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            {
                auto* window = juce::TopLevelWindow::getTopLevelWindow (i);
                auto* browser = window == nullptr ? nullptr : findChildOf<juce::FileBrowserComponent> (*window);

                if (browser == nullptr)
                    continue;

                seen->title = window->getName();
                seen->folder = browser->getRoot();
                seen->takesTheFile = browser->isFileSuitable (file);
                seen->takesOtherExtensions = browser->isFileSuitable (file.withFileExtension ("txt"));
                auto* box = findChildOf<juce::TextEditor> (*browser);
                box->setText (file.getFullPathName());
                box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

                juce::Timer::callAfterDelay (2000,
                                             [window = juce::Component::SafePointer<juce::Component> (window)]
                                             {
                                                 if (window != nullptr && window->isCurrentlyModal())
                                                     window->exitModalState (0);
                                             });
                return;
            }

            typeIntoNextChooser (file, seen);
        });
}
