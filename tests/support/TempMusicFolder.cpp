/*
 * Gives tests a throwaway HOME that holds empty Music and Documents folders. The constructor
 * builds it and points HOME there. The destructor restores the old HOME and deletes the folder.
 * music() finds the folder through HOME via JUCE's user music location. pointHomeAtTemporaryFolder
 * does the same once for the whole process.
 */
#include "tests/support/TempMusicFolder.h"

#include <cstdlib>

static juce::File makeHome()
{
    auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    home.getChildFile ("Music").createDirectory();
    home.getChildFile ("Documents").createDirectory();
    return home;
}

TempMusicFolder::TempMusicFolder() : home (makeHome()), previousHome (getenv ("HOME"))
{
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

TempMusicFolder::~TempMusicFolder()
{
    setenv ("HOME", previousHome.toRawUTF8(), 1);
    home.deleteRecursively();
}

juce::File TempMusicFolder::music() const
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
}

juce::File TempMusicFolder::file (const juce::String& name) const
{
    return music().getChildFile (name);
}

void TempMusicFolder::pointHomeAtTemporaryFolder()
{
    // The static is built on the first call only, so HOME stays on one folder for the life of the
    // process.
    static const juce::File processHome = []
    {
        auto home = makeHome();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        return home;
    }();
    std::atexit ([] { processHome.deleteRecursively(); });
}
