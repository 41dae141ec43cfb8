#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

// A unit of the test's own, in a device namespace, whose discovery answer
// leaves a set time after the request came: two of them answer in a known
// order. Its thread alone enters the namespace.
class DelayedUnit
{
public:
    DelayedUnit (const juce::String& netns, const juce::String& answerText, int delayMs);
    ~DelayedUnit();

    bool isReady() const { return ready; }

private:
    void run (juce::String netns, juce::String answerText, int delayMs);

    std::atomic<bool> stopping{false};
    std::atomic<bool> ready{false};
    juce::WaitableEvent started;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (DelayedUnit)
};
