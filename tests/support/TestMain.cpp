#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/KorvadApplication.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/XLibraries.h"

// JUCE installs its forgiving X error handler only for applications; a test
// process that claims to be one with no instance can open windows on Xvfb.
static juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

int main (int argc, char** argv)
{
    keepXLibrariesLoaded();

    ::testing::InitGoogleTest (&argc, argv);

    // Never let a test reach the real Music folder: HOME points at a
    // folder of this process from the start.
    TempMusicFolder::pointHomeAtTemporaryFolder();

    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juce;

    // Texts are measured and drawn in the application's own typeface.
    KorvadApplication::chooseDefaultTypeface();
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
