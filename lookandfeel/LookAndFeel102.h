#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The output meters of the output panel and the output-band panel; draws
// exactly as LookAndFeel101, which serves the input side.
class LookAndFeel102 : public juce::LookAndFeel_V2
{
public:
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& textToShow) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};
