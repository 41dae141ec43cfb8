#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BottomMeasureComponent : public juce::Component
{
public:
    BottomMeasureComponent();
    ~BottomMeasureComponent() override;

    void paint (juce::Graphics& g) override;

    // True while a point or the processing runs (the main view is then deaf
    // to the mouse, and others that switch it back on must wait for us).
    bool isPhaseRunning() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomMeasureComponent)
};
