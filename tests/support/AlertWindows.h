#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Something of each alert window on the desktop, in order (needs a display:
// the suite runs under Xvfb).
template <typename Read> juce::StringArray eachShownAlert (Read read)
{
    juce::StringArray values;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            values.add (read (*alert));

    return values;
}

// Asynchronous alert boxes as the user would see them: their titles.
inline juce::StringArray shownAlertTitles()
{
    return eachShownAlert ([] (const juce::AlertWindow& alert) { return alert.getName(); });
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
    return eachShownAlert ([] (const juce::AlertWindow& alert) { return alert.getDescription(); });
}
