#include "lookandfeel/SquareLookAndFeelEx.h"
#include "lookandfeel/FaderDrawing.h"

SquareLookAndFeelEx::SquareLookAndFeelEx()
    : outerThumbColour (juce::Colours::grey), innerThumbColour (juce::Colours::black)
{
}

void SquareLookAndFeelEx::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float,
                                                      float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    FaderDrawing::drawBackground (g, x, y, width, height, slider, (float)getSliderThumbRadius (slider));
}

void SquareLookAndFeelEx::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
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

    drawRoundThumb (g, centre.x - r, centre.y - r, 2.0f * r, outerThumbColour, 0.5f);
    drawRoundThumb (g, centre.x - 0.5f * r, centre.y - 0.5f * r, r, innerThumbColour, 0.5f);
}

int SquareLookAndFeelEx::getSliderThumbRadius (juce::Slider&)
{
    return FaderDrawing::thumbRadius;
}

void SquareLookAndFeelEx::drawRoundThumb (juce::Graphics& g, float x, float y, float diameter,
                                          const juce::Colour& colour, float outlineThickness)
{
    FaderDrawing::drawRoundThumb (g, x, y, diameter, colour, outlineThickness);
}
