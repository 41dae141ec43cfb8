#include "tests/netns/SimUnit.h"

juce::String SimUnit::program()
{
    const auto* path = std::getenv ("SIMDEVICE");
    return path != nullptr ? juce::String (path) : juce::String();
}

// "ip netns exec" replaces itself with the program, so the process is the unit's.
SimUnit::SimUnit (const juce::String& netns, const juce::StringArray& options)
    : device ("ip",
              [&]
              {
                  juce::StringArray arguments{"netns", "exec", netns, program()};
                  arguments.addArray (options);
                  return arguments;
              }())
{
    // The unit reads no commands here: its input ends at once.
    device.closeInput();

    if (device.isRunning())
        ready = device.waitForLine ("READY", 5000).has_value();
}
