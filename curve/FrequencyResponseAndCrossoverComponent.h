#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FrequencyResponseAndCrossoverComponent : public juce::Component
{
public:
    FrequencyResponseAndCrossoverComponent();
    ~FrequencyResponseAndCrossoverComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyResponseAndCrossoverComponent)
};
