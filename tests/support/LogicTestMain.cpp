#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "tests/support/TempMusicFolder.h"

// The main of the test programs of the code that needs no window: the same
// start as the others' (a HOME of its own, a message thread) with nothing of
// the windows linked in.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Never let a test reach the real Music folder: HOME points at a
    // folder of this process from the start.
    TempMusicFolder::pointHomeAtTemporaryFolder();

    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
