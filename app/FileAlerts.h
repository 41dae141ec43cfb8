#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The warning boxes of the file operations: the file's full path on a line
// of its own, then the reason.
namespace FileAlerts
{
juce::String loadFailureTitle();
juce::String loadFailureMessage (const juce::File& file, const juce::String& reason);
void showLoadFailure (const juce::File& file, const juce::String& reason);

juce::String saveFailureTitle();
juce::String saveFailureMessage (const juce::File& file, const juce::String& reason);
void showSaveFailure (const juce::File& file, const juce::String& reason);

// Several files that one operation could not write, each on its own line,
// in one box; the reason is that of the first.
juce::String saveFailureMessage (const juce::Array<juce::File>& files, const juce::String& reason);
void showSaveFailure (const juce::Array<juce::File>& files, const juce::String& reason);
} // namespace FileAlerts
