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
} // namespace CacheFiles
