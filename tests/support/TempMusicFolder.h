#pragma once

#include <juce_core/juce_core.h>

// A fresh HOME with an empty Music folder for one test; the folder and
// everything in it goes when the fixture does.
class TempMusicFolder
{
public:
    TempMusicFolder();
    ~TempMusicFolder();

    juce::File music() const;
    juce::File file (const juce::String& name) const;

    static void pointHomeAtTemporaryFolder();

private:
    juce::File home;
    juce::String previousHome;
};
