#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The box that tells the user a run of blocks was discarded because some of
// its blocks were lost on the way: which cache files keep their earlier
// content, and that the measurement should be repeated. One box at most is
// on screen: a run discarded while it is shown adds its file to it.
class LostRunAlert
{
public:
    LostRunAlert() = default;

    // The run of this cache file was discarded.
    void add (const juce::File& cacheFile);

    static juce::String title();
    static juce::String message (const juce::Array<juce::File>& cacheFiles);

private:
    juce::Array<juce::File> listed;
    juce::Component::SafePointer<juce::AlertWindow> box;

    JUCE_DECLARE_NON_COPYABLE (LostRunAlert)
};
