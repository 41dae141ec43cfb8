#pragma once

#include <juce_events/juce_events.h>

// Lets the message loop run for a while, so that asynchronous
// notifications, async updaters and posted replies are delivered.
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
