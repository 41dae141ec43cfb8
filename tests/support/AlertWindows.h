#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Asynchronous alert boxes as the user would see them: the titles of the
// alert windows on the desktop (needs a display: the suite runs under Xvfb).
inline juce::StringArray shownAlertTitles()
{
    juce::StringArray titles;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            titles.add (alert->getName());

    return titles;
}

inline void closeAllAlerts()
{
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            alert->exitModalState (0);
}

// What each alert shown says: its title, ". ", then its message (the text
// the framework gives screen readers).
inline juce::StringArray shownAlertTexts()
{
    juce::StringArray texts;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            texts.add (alert->getDescription());

    return texts;
}
