#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <sys/types.h>

// One simulated unit: the simdevice program running in a device namespace.
// Started with its options, ready once it has printed READY; stopped (by
// its process id) when the object goes.
class SimUnit
{
public:
    SimUnit (const juce::String& netns, const juce::StringArray& options);
    ~SimUnit();

    bool isReady() const { return ready; }

    // Waits up to timeoutMs for a line that starts with the prefix; the
    // lines read on the way are kept.
    bool awaitLine (const juce::String& prefix, int timeoutMs);

    // Reads what the unit has printed so far (up to quietMs of quiet); a
    // later awaitLine looks only at what comes after.
    void skipPrinted (int quietMs = 50);

    // Every line the unit has printed and this object has read so far.
    const juce::StringArray& printed() const { return seen; }

    static juce::String program();

private:
    bool readLine (int timeoutMs);

    pid_t pid = -1;
    int out = -1;
    bool ready = false;
    std::string pending;
    juce::StringArray seen;
    int searchedUpTo = 0;

    JUCE_DECLARE_NON_COPYABLE (SimUnit)
};
