#pragma once

#include <juce_core/juce_core.h>

// Where the device's data caches live: the user's Music folder. Every path
// is the folder's full path followed by the stored name with its two
// leading slashes (the file system reads them as one separator); the
// writer of the caches and all of their readers take the names from here.
namespace CacheFiles
{
juce::File musicFolder();

// Path of a named cache file, e.g. cachePath ("reg") or cachePath ("psd_L.bin").
juce::String cachePath (const juce::String& name);

// Path of the measured-result file of trace n: "reveivefft" + n + ".bin".
juce::String resultPath (int traceNumber);
} // namespace CacheFiles
