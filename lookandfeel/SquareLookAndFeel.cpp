/*
 * The faders' look. The track, the white fill and the grey outer disc come from FaderDrawing. This
 * file adds a black centre disc 1.2r wide and the slider's value in white inside it, drawn in a
 * font that valueFont shrinks to fit valueTextBox.
 */
#include "lookandfeel/SquareLookAndFeel.h"
#include "lookandfeel/FaderDrawing.h"

void SquareLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float,
                                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The thumb radius of 12 is passed as r, so a horizontal track is 12 pixels tall.
    FaderDrawing::drawBackground (g, x, y, width, height, slider, (float)getSliderThumbRadius (slider));
}

void SquareLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                               juce::Slider& slider)
{
    const auto centre = FaderDrawing::drawThumbBase (*this, g, x, y, width, height, sliderPos, minSliderPos,
                                                     maxSliderPos, style, slider, juce::Colours::grey);

    // No centre means the framework has already drawn the whole thumb.
    if (! centre)
        return;

    const auto r = (float)getSliderThumbRadius (slider);
    // At radius 12 the centre disc is 14.4 pixels wide, centred on the thumb.
    drawRoundThumb (g, centre->x - 0.6f * r, centre->y - 0.6f * r, 1.2f * r, juce::Colours::black, 0.5f);

    // The text is the raw value converted to a string; it is not rounded or given units here.
    const auto text = juce::String (slider.getValue());
    const auto box = valueTextBox (centre->x, centre->y, r);

    g.setColour (juce::Colours::white);
    g.setFont (valueFont (text, box.getWidth()));
    g.drawText (text, box, juce::Justification::centred, true);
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
    // The casts truncate. At r 12 the box is 14 wide and 15 tall, with its corner 7.2 pixels up
    // and left of the centre before truncation.
    return {(int)(kx - 0.6f * r), (int)(ky - 0.6f * r), (int)(1.2f * r), 15};
}

juce::Font SquareLookAndFeel::valueFont (const juce::String& text, int boxWidth)
{
    juce::Font font (12.0f);
    const auto width = font.getStringWidthFloat (text);

    // The height scales by box width over text width. A 21-pixel text in a 14-pixel box gives
    // height 12 * 14 / 21 = 8.
    if (width > (float)boxWidth)
        font.setHeight (font.getHeight() * (float)boxWidth / width);

    return font;
}
