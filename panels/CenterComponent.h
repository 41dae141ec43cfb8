#pragma once

#include "curve/CurveDesignComponent.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "lookandfeel/ButtonEx.h"

// The centre area: the curve design page and the response page lie one
// over the other, and two tabs bring either to the front. Other panels
// reach the pages through this host.
class CenterComponent : public juce::Component, public juce::Button::Listener
{
public:
    CenterComponent();
    ~CenterComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    CurveDesignComponent curveDesignPage;
    FrequencyResponseAndCrossoverComponent responsePage;

    std::unique_ptr<ButtonEx> curveDesignTab;
    std::unique_ptr<ButtonEx> responseTab;

private:
    std::unique_ptr<ButtonEx> makeTab (const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterComponent)
};
