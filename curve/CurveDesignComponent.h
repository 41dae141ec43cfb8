#pragma once

#include "curve/CurveComponent.h"

// The "Curve Design" page: the target-curve editor with the captions of its
// axes, gains at the left and frequencies along the bottom.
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
