/*
 * Builds the texts of the load and save warning boxes and shows them without blocking. Each title,
 * text and reason is passed through juce::translate. The files' full paths replace the FLNM
 * marker, each on a line of its own, and the reason follows after a blank line. The show functions
 * only pair a title with its message.
 */
#include "app/FileAlerts.h"

namespace
{
// Each path is preceded by a newline, so the first path starts below the text; an empty array
// simply removes FLNM.
juce::String message (const juce::String& text, const juce::Array<juce::File>& files, const juce::String& reason)
{
    juce::String paths;

    for (const auto& file : files)
        paths << "\n" << file.getFullPathName();

    return juce::translate (text).replace ("FLNM", paths) + "\n\n" + juce::translate (reason);
}

void show (const juce::String& title, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text, {});
}
} // namespace

juce::String FileAlerts::loadFailureTitle()
{
    return juce::translate ("Failed to open file...");
}

juce::String FileAlerts::loadFailureMessage (const juce::File& file, const juce::String& reason)
{
    return message ("There was an error while trying to load the file: FLNM", {file}, reason);
}

void FileAlerts::showLoadFailure (const juce::File& file, const juce::String& reason)
{
    show (loadFailureTitle(), loadFailureMessage (file, reason));
}

juce::String FileAlerts::saveFailureTitle()
{
    return juce::translate ("Failed to save file...");
}

juce::String FileAlerts::saveFailureMessage (const juce::File& file, const juce::String& reason)
{
    // The one file is wrapped in a one-element array so that both overloads share one text.
    return saveFailureMessage (juce::Array<juce::File>{file}, reason);
}

juce::String FileAlerts::saveFailureMessage (const juce::Array<juce::File>& files, const juce::String& reason)
{
    return message ("There was an error while trying to save the file: FLNM", files, reason);
}

void FileAlerts::showSaveFailure (const juce::File& file, const juce::String& reason)
{
    show (saveFailureTitle(), saveFailureMessage (file, reason));
}

void FileAlerts::showSaveFailure (const juce::Array<juce::File>& files, const juce::String& reason)
{
    show (saveFailureTitle(), saveFailureMessage (files, reason));
}
