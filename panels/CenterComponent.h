#pragma once

#include "curve/CurveDesignComponent.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"

class CenterComponent : public juce::Component
{
public:
    CenterComponent();
    ~CenterComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    CurveDesignComponent curveDesignPage;
    FrequencyResponseAndCrossoverComponent responsePage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterComponent)
};
