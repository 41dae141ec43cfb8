#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The MIC GAIN fader: drawn like SquareLookAndFeel, with thumb colours of its
// own, a smaller centre disc and no value text.
class SquareLookAndFeelEx : public juce::LookAndFeel_V3
{
public:
    SquareLookAndFeelEx();

    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                     juce::Slider& slider) override;
    void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                juce::Slider& slider) override;
    int getSliderThumbRadius (juce::Slider& slider) override;

    void drawRoundThumb (juce::Graphics& g, float x, float y, float diameter, const juce::Colour& colour,
                         float outlineThickness);

    juce::Colour outerThumbColour;
    juce::Colour innerThumbColour;
};
