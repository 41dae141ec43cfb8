/*
 * Geometry and painting shared by SquareLookAndFeel and SquareLookAndFeelEx. drawBackground paints
 * the track. drawThumbBase paints the white fill and the outer disc, then returns the thumb centre
 * so each look can add its own centre disc. The rectangle helpers compute the shapes apart from
 * any Graphics, so the numbers can be checked alone.
 */
#include "lookandfeel/FaderDrawing.h"

namespace FaderDrawing
{
juce::Rectangle<float> verticalTrack (int x, int y, int width, int height)
{
    // For x 0 and width 40, the track starts at x 10 and is 20 pixels wide.
    return {(float)x + (float)width / 4.0f, (float)y, (float)width / 2.0f, (float)height};
}

juce::Rectangle<float> whiteFill (int x, int width, int height, float sliderPos, float r)
{
    // The fill's top is sliderPos and its bottom is height + r. For height 200, sliderPos 80 and r
    // 12, the fill runs from 80 to 212 and is 132 tall.
    return {(float)x + (float)width / 4.0f, sliderPos, (float)width / 2.0f, (float)height - sliderPos + r};
}

juce::Point<float> thumbCentre (int x, int y, int width, int height, float sliderPos, bool vertical)
{
    // sliderPos is a y coordinate for a vertical slider and an x coordinate for a horizontal one.
    if (vertical)
        return {(float)x + (float)width * 0.5f, sliderPos};

    return {sliderPos, (float)y + (float)height * 0.5f};
}

void drawBackground (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, float r)
{
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    juce::Path track;

    if (slider.isHorizontal())
    {
        // The horizontal track is a bar r pixels tall, centred on the slider's middle and extended
        // r/2 past each end.
        const auto iy = (float)y + (float)height * 0.5f - r * 0.5f;
        // The gradient's top is the track colour under black at alpha 19 (9 when disabled), and
        // its bottom is under black at alpha 6.
        const auto top =
            trackColour.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) (slider.isEnabled() ? 19 : 9)));
        const auto bottom = trackColour.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8)6));

        g.setGradientFill (juce::ColourGradient::vertical (top, iy, bottom, iy + r));
        track.addRoundedRectangle ((float)x - r * 0.5f, iy, (float)width + r, r, 5.0f);
        g.fillPath (track);
    }
    else
    {
        // The vertical track is filled plain black, whatever the track colour is.
        track.addRectangle (verticalTrack (x, y, width, height));
        g.setColour (juce::Colours::black);
        g.fillPath (track);
    }

    // Both branches outline the track in a colour contrasting with the track colour.
    g.setColour (trackColour.contrasting (0.5f));
    g.strokePath (track, juce::PathStrokeType (0.5f));
}

void drawRoundThumb (juce::Graphics& g, float x, float y, float diameter, const juce::Colour& colour,
                     float outlineThickness)
{
    const auto halfThickness = outlineThickness * 0.5f;

    juce::Path p;
    // The ellipse is inset by half the outline thickness so the stroke stays inside the square.
    p.addEllipse (x + halfThickness, y + halfThickness, diameter - outlineThickness, diameter - outlineThickness);

    // The shadow is drawn before the fill, so the disc covers all of it except its 1-pixel rim.
    juce::DropShadow (juce::Colours::black, 1, {}).drawForPath (g, p);

    g.setColour (colour);
    g.fillPath (p);

    g.setColour (colour.brighter (0.4f));
    g.strokePath (p, juce::PathStrokeType (outlineThickness));
}

std::optional<juce::Point<float>> drawThumbBase (juce::LookAndFeel_V2& look, juce::Graphics& g, int x, int y, int width,
                                                 int height, float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider,
                                                 juce::Colour outerColour)
{
    // The qualified call skips virtual dispatch. Both looks call this from their own
    // drawLinearSliderThumb, so an unqualified call would reach that override again.
    if (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearVertical)
    {
        look.juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                          style, slider);
        return std::nullopt;
    }

    const auto r = (float)look.getSliderThumbRadius (slider);
    const auto centre = thumbCentre (x, y, width, height, sliderPos, style == juce::Slider::LinearVertical);

    g.setColour (juce::Colours::white);
    // The white fill goes down before the disc, so the thumb covers the fill's top end.
    g.fillRect (whiteFill (x, width, height, sliderPos, r));

    // The disc's square is 2r wide and centred on the thumb centre.
    drawRoundThumb (g, centre.x - r, centre.y - r, 2.0f * r, outerColour, 0.5f);
    return centre;
}
} // namespace FaderDrawing
