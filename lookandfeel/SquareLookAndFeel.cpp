#include "lookandfeel/SquareLookAndFeel.h"
#include "lookandfeel/FaderDrawing.h"

void SquareLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float,
                                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    FaderDrawing::drawBackground (g, x, y, width, height, slider, (float)getSliderThumbRadius (slider));
}

void SquareLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                               juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearVertical)
    {
        juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
        return;
    }

    const auto r = (float)getSliderThumbRadius (slider);
    const auto centre =
        FaderDrawing::thumbCentre (x, y, width, height, sliderPos, style == juce::Slider::LinearVertical);

    g.setColour (juce::Colours::white);
    g.fillRect (FaderDrawing::whiteFill (x, width, height, sliderPos, r));

    drawRoundThumb (g, centre.x - r, centre.y - r, 2.0f * r, juce::Colours::grey, 0.5f);
    drawRoundThumb (g, centre.x - 0.6f * r, centre.y - 0.6f * r, 1.2f * r, juce::Colours::black, 0.5f);

    g.setColour (juce::Colours::white);
    g.setFont (12.0f);
    g.drawText (juce::String (slider.getValue()), valueTextBox (centre.x, centre.y, r), juce::Justification::centred,
                true);
}

int SquareLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return FaderDrawing::thumbRadius;
}

void SquareLookAndFeel::drawRoundThumb (juce::Graphics& g, float x, float y, float diameter, const juce::Colour& colour,
                                        float outlineThickness)
{
    FaderDrawing::drawRoundThumb (g, x, y, diameter, colour, outlineThickness);
}

juce::Rectangle<int> SquareLookAndFeel::valueTextBox (float kx, float ky, float r)
{
    return {(int)(kx - 0.6f * r), (int)(ky - 0.6f * r), (int)(1.2f * r), 15};
}
