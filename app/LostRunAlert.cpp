#include "app/LostRunAlert.h"

juce::String LostRunAlert::title()
{
    return "Data lost";
}

juce::String LostRunAlert::message (const juce::Array<juce::File>& cacheFiles)
{
    juce::String text ("Blocks from the unit were lost. ");
    text << (cacheFiles.size() == 1 ? "This file keeps its" : "These files keep their") << " earlier content:";

    for (const auto& file : cacheFiles)
        text << "\n" << file.getFullPathName();

    return text + "\n\nRepeat the measurement.";
}

void LostRunAlert::add (const juce::File& cacheFile)
{
    if (box == nullptr)
        listed.clear();

    listed.addIfNotAlreadyThere (cacheFile);

    if (box != nullptr)
    {
        box->setMessage (message (listed));
        return;
    }

    // Built as the framework builds its asynchronous message box, so that it
    // looks like the application's other alerts, but kept at hand to be told
    // of further files.
    auto* window = juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        title(), message (listed), "OK", {}, {}, juce::MessageBoxIconType::WarningIcon, 1, nullptr);
    box = window;
    window->enterModalState (true, nullptr, true);
}
