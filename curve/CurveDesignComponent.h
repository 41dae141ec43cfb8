#pragma once

#include "curve/CurveComponent.h"

class CurveDesignComponent : public juce::Component
{
public:
    CurveDesignComponent();
    ~CurveDesignComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    CurveComponent curveEditor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveDesignComponent)
};
