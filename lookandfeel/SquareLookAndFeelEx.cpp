/*
 * Draws the faders like SquareLookAndFeel through FaderDrawing. The outer and centre disc colours
 * come from the public fields, which are read at every paint, so a change shows on the next
 * repaint. The centre disc is r wide, and no value text is drawn.
 */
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
    const auto centre = FaderDrawing::drawThumbBase (*this, g, x, y, width, height, sliderPos, minSliderPos,
                                                     maxSliderPos, style, slider, outerThumbColour);

    // No centre means the framework has drawn the thumb for a non-linear style.
    if (! centre)
        return;

    const auto r = (float)getSliderThumbRadius (slider);
    // At r 12 the centre disc is 12 pixels wide, centred on the thumb.
    drawRoundThumb (g, centre->x - 0.5f * r, centre->y - 0.5f * r, r, innerThumbColour, 0.5f);
}

int SquareLookAndFeelEx::getSliderThumbRadius (juce::Slider&)
{
    // The same radius as SquareLookAndFeel, so tracks and thumbs line up between the two looks.
    return FaderDrawing::thumbRadius;
}

void SquareLookAndFeelEx::drawRoundThumb (juce::Graphics& g, float x, float y, float diameter,
                                          const juce::Colour& colour, float outlineThickness)
{
    FaderDrawing::drawRoundThumb (g, x, y, diameter, colour, outlineThickness);
}
