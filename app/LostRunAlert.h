#pragma once

#include "link/ReplyListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The box that tells the user a run of blocks from the unit did not reach
// its cache file (blocks were lost on the way, or the file could not be
// stored): which files keep their earlier content, which were never made,
// and that the measurement should be repeated. One box at most is on
// screen: a run lost while it is shown adds its file to it.
class LostRunAlert
{
public:
    using Run = ReplyListener::LostRun;

    LostRunAlert() = default;

    // This run was lost.
    void add (const Run& run);

    static juce::String title();
    static juce::String message (const juce::Array<Run>& runs);

private:
    juce::Array<Run> listed;
    juce::Component::SafePointer<juce::AlertWindow> box;

    JUCE_DECLARE_NON_COPYABLE (LostRunAlert)
};
