#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CurveComponent : public juce::Component
{
public:
    CurveComponent();
    ~CurveComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveComponent)
};
