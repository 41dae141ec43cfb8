#pragma once

#include "files/XmlChildList.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

// Writes a parameter file ("*.parameter"): the root `allValue` with the
// settings children first, then one element per 32-bit word of the device's
// cache files in the Music folder: "reg", "cross", "amp", the measured
// results "fft" + n (n = 1 .. maxNum) and "lrfft" + n (n = 11, 12), then
// the spectra "psdl" and "psdr", each name followed by the word's index.
// Words are signed and little-endian, so float data is written as its bits.
class ParameterFile
{
public:
    // The whole words of a cache file, at most `maxWords`; nothing when the
    // file cannot be opened.
    using WordReader =
        std::function<std::optional<std::vector<juce::int32>> (const juce::String& path, std::size_t maxWords)>;

    // Told how far the save has come, 0 to 1.
    using Progress = std::function<void (double)>;

    // Asked before and after each cache file is read; true gives the save
    // up, and the file is left as it was.
    using ShouldStop = std::function<bool()>;

    // Writes `settings` and the cache files' words into `file`, replacing it
    // only once everything is written (see XmlTextWriter::writeFile). The
    // words are taken with `readWords`, by default straight from the files,
    // never more than a file's ceiling (CacheFiles).
    static juce::Result write (const juce::File& file, const XmlChildList& settings, int maxNum,
                               const WordReader& readWords = {}, const Progress& progress = {},
                               const ShouldStop& shouldStop = {});
};
