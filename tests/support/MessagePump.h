#pragma once

#include <juce_events/juce_events.h>

// Lets the message loop run for a while, so that asynchronous
// notifications, async updaters and posted replies are delivered.
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Lets the message loop run until the condition holds; the deadline only
// keeps a lost datagram from hanging a test, it is no verdict.
template <typename Condition> bool pumpMessagesUntil (Condition condition, double deadlineMs = 60000.0)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() - start > deadlineMs)
            return false;

        pumpMessages (5);
    }

    return true;
}
