#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The faders of the output, input and output-band panels: a black track,
// white below a grey thumb whose black centre disc shows the value.
class SquareLookAndFeel : public juce::LookAndFeel_V3
{
public:
    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                     juce::Slider& slider) override;
    void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                juce::Slider& slider) override;
    int getSliderThumbRadius (juce::Slider& slider) override;

    void drawRoundThumb (juce::Graphics& g, float x, float y, float diameter, const juce::Colour& colour,
                         float outlineThickness);

    // The box of the value text inside the centre disc around (kx, ky).
    static juce::Rectangle<int> valueTextBox (float kx, float ky, float r);

    // Height 12, lowered only as far as the text needs to fit the box: a
    // value that lost a digit would read as another number.
    static juce::Font valueFont (const juce::String& text, int boxWidth);
};
