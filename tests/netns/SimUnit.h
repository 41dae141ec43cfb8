#pragma once

#include "tests/support/SimDeviceProcess.h"

// One simulated unit: the simdevice program running in a device namespace.
// Started with its options, ready once it has printed READY; stopped (by
// its process id) when the object goes.
class SimUnit
{
public:
    SimUnit (const juce::String& netns, const juce::StringArray& options);

    bool isReady() const { return ready; }

    // Waits up to timeoutMs for a line that starts with the prefix; the
    // lines read on the way are kept.
    bool awaitLine (const juce::String& prefix, int timeoutMs)
    {
        return device.waitForLine (prefix, timeoutMs).has_value();
    }

    // Reads what the unit has printed so far (up to quietMs of quiet); a
    // later awaitLine looks only at what comes after.
    void skipPrinted (int quietMs = 50) { device.skipPrinted (quietMs); }

    // Every line the unit has printed and this object has read so far.
    const juce::StringArray& printed() const { return device.lines; }

    static juce::String program();

private:
    SimDeviceProcess device;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE (SimUnit)
};
