/*
 * Builds the paths of the cache files in the user's Music folder and gives each file's byte
 * ceiling: four times the word count its name maps to. A path whose last component is not a known
 * cache name gets the largest ceiling.
 */
#include "link/CacheFiles.h"

namespace CacheFiles
{
juce::File musicFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
}

juce::String cachePath (const juce::String& name)
{
    return musicFolder().getFullPathName() + "//" + name;
}

juce::String resultPath (int traceNumber)
{
    return cachePath ("reveivefft" + juce::String (traceNumber) + ".bin");
}

std::size_t maxBytes (const juce::String& name)
{
    const auto words = [&name]() -> std::size_t
    {
        if (name == regName)
            return regWords;
        if (name == crossName)
            return crossWords;
        if (name == amplitudeName)
            return amplitudeWords;
        if (name == despointName)
            return despointWords;
        if (name == leftSpectrumName || name == rightSpectrumName)
            return spectrumWords;
        // Any text may stand between the result prefix and suffix: "reveivefft7.bin" gives 4 *
        // 1402 = 5608 bytes.
        if (name.startsWith ("reveivefft") && name.endsWith (".bin"))
            return resultWords;
        return 0;
    }();

    return 4 * words;
}

std::size_t maxBytesOfPath (const juce::String& path)
{
    const auto ceiling = maxBytes (path.fromLastOccurrenceOf ("/", false, false));
    return ceiling > 0 ? ceiling : 4 * spectrumWords;
}
} // namespace CacheFiles
