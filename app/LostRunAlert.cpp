#include "app/LostRunAlert.h"

namespace
{
bool sameFate (const LostRunAlert::Run& a, const LostRunAlert::Run& b)
{
    return a.cause == b.cause && a.reason == b.reason && a.hadContent == b.hadContent;
}

juce::String whatHappened (const LostRunAlert::Run& run)
{
    if (run.cause == LostRunAlert::Run::Cause::blocksLost)
        return "Blocks from the unit were lost.";

    return "Data from the unit could not be stored (" + run.reason + ").";
}

// A file the run never reached keeps what it had; one that was not there
// before is still not there.
juce::String whatTheFilesHold (bool hadContent, int count)
{
    if (hadContent)
        return count == 1 ? "This file keeps its earlier content:" : "These files keep their earlier content:";

    return count == 1 ? "This file did not exist before the run and has not been made:"
                      : "These files did not exist before the run and have not been made:";
}
} // namespace

juce::String LostRunAlert::title()
{
    return "Data lost";
}

juce::String LostRunAlert::message (const juce::Array<Run>& runs)
{
    // One paragraph for each fate, in the order they were first met.
    juce::Array<Run> fates;

    for (const auto& run : runs)
        if (std::none_of (fates.begin(), fates.end(), [&run] (const Run& f) { return sameFate (f, run); }))
            fates.add (run);

    juce::StringArray paragraphs;

    for (const auto& fate : fates)
    {
        juce::StringArray paths;

        for (const auto& run : runs)
            if (sameFate (run, fate))
                paths.add (run.cacheFile.getFullPathName());

        paragraphs.add (whatHappened (fate) + " " + whatTheFilesHold (fate.hadContent, paths.size()) + "\n" +
                        paths.joinIntoString ("\n"));
    }

    return paragraphs.joinIntoString ("\n\n") + "\n\nRepeat the measurement.";
}

void LostRunAlert::add (const Run& run)
{
    if (box == nullptr)
        listed.clear();

    // Each file once, with what befell its last run.
    const auto known =
        std::find_if (listed.begin(), listed.end(), [&run] (const Run& r) { return r.cacheFile == run.cacheFile; });

    if (known != listed.end())
        *known = run;
    else
        listed.add (run);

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
