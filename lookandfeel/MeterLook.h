#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one drawing of the level meters and the round progress indicators
// (see MeterDrawing). LookAndFeel101 and LookAndFeel102 draw exactly this:
// they are the names by which the panels declare their looks (the input
// side and the measurement panel, the output side), and add nothing.
class MeterLook : public juce::LookAndFeel_V2
{
public:
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& textToShow) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};
