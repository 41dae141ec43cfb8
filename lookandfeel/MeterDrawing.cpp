/*
 * Paints meters and the round progress ring. drawMeter paints the fixed scale zones first, then
 * the cover from coverArea in coverColour's gradient. For a vertical bar that holds a peak, it
 * then paints the mark from peakMarkArea in the zoneColourAt colour. The peak is kept in the
 * slider's properties under one key: setPeakValue writes it, clearPeakValue removes it, and each
 * repaints only when something changed. drawRoundProgress uses none of this state.
 */
#include "lookandfeel/MeterDrawing.h"

namespace MeterDrawing
{
namespace
{
// The key under which a meter's peak is kept in its slider's properties.
const juce::Identifier peakProperty{"meterPeak"};
}

std::array<Zone, 3> scaleZones (int height)
{
    const auto h = (double)height;

    // Each zone is {top, height, colour}. For height 200 they span 0 to 10 (red), 10 to 80
    // (orange) and 80 to 200 (green), with no gap between them.
    return {{{0.0f, (float)(0.05 * h), juce::Colour (200, 37, 6)},
             {(float)(0.05 * h), (float)(0.35 * h), juce::Colour (222, 106, 16)},
             {(float)(0.4 * h), (float)(0.6 * h), juce::Colour (0, 136, 43)}}};
}

juce::Rectangle<float> coverArea (int x, int y, int width, int height, float sliderPos, juce::Slider::SliderStyle style)
{
    if (style == juce::Slider::LinearBarVertical)
        return {(float)x, (float)y, (float)width, 1.0f + (float)height - sliderPos};

    if (style == juce::Slider::LinearBar)
        return {(float)x, (float)y, sliderPos - (float)x, (float)height};

    // An empty rectangle, so the fill in drawMeter paints nothing.
    return {};
}

juce::Colour coverColour (juce::Colour thumbColour, bool enabled)
{
    return thumbColour.withMultipliedSaturation (enabled ? 1.0f : 0.5f).withMultipliedAlpha (0.8f);
}

void setPeakValue (juce::Slider& meter, double peak)
{
    // The peak is clamped to the meter's range. It is written and repainted only when it is new or
    // has changed, so a steady peak costs no repaint.
    const auto clamped = juce::jlimit (meter.getMinimum(), meter.getMaximum(), peak);
    auto& properties = meter.getProperties();

    if (! properties.contains (peakProperty) || (double)properties[peakProperty] != clamped)
    {
        properties.set (peakProperty, clamped);
        meter.repaint();
    }
}

void clearPeakValue (juce::Slider& meter)
{
    // remove reports whether a peak was there, so a meter without one is not repainted.
    if (meter.getProperties().remove (peakProperty))
        meter.repaint();
}

bool hasPeakValue (const juce::Slider& meter)
{
    return meter.getProperties().contains (peakProperty);
}

double getPeakValue (const juce::Slider& meter)
{
    // A missing property reads as an empty var, which converts to 0.
    return (double)meter.getProperties()[peakProperty];
}

juce::Rectangle<float> peakMarkArea (int x, int y, int width, int height, float peakPos)
{
    // edge is where the cover's bottom would fall for the peak, by coverArea's formula. The mark
    // starts one pixel above it and is clamped into y to y + height. For y 0, height 200 and
    // peakPos 50, edge is 151 and the mark covers 150 to 152.
    const auto edge = (float)y + 1.0f + (float)height - peakPos;
    const auto top = juce::jlimit ((float)y, (float)(y + height) - 2.0f, edge - 1.0f);
    return {(float)x, top, (float)width, 2.0f};
}

juce::Colour zoneColourAt (float yInMeter, int height)
{
    const auto zones = scaleZones (height);

    // The first zone whose bottom lies below the point gives the colour. A point below every zone
    // gets the last zone's green.
    for (auto& zone : zones)
        if (yInMeter < zone.top + zone.height)
            return zone.colour;

    return zones.back().colour;
}

void drawMeter (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider, juce::LookAndFeel_V2& look)
{
    // The scale starts at the slider's corner, not at the bar's inset, so it
    // also fills the 1-pixel border that the framework leaves.
    for (auto& zone : scaleZones (height))
    {
        g.setColour (zone.colour);
        g.fillRect (juce::Rectangle<float> (0.0f, zone.top, (float)width, zone.height));
    }

    // Other styles get LookAndFeel_V2's ordinary background and thumb over the painted scale.
    if (style != juce::Slider::LinearBarVertical && style != juce::Slider::LinearBar)
    {
        look.LookAndFeel_V2::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                         style, slider);
        look.LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                    style, slider);
        return;
    }

    const auto base = coverColour (slider.findColour (juce::Slider::thumbColourId), slider.isEnabled());
    // The cover brightens by 0.08 at the top and darkens by 0.08 at the bottom.
    g.setGradientFill (
        juce::ColourGradient::vertical (base.brighter (0.08f), 0.0f, base.darker (0.08f), (float)height));
    g.fillRect (coverArea (x, y, width, height, sliderPos, style));

    if (style == juce::Slider::LinearBarVertical && hasPeakValue (slider))
    {
        // The value is read straight from the properties, because hasPeakValue was checked just
        // above.
        const auto peakPos = (float)slider.getPositionOfValue ((double)slider.getProperties()[peakProperty]);
        const auto mark = peakMarkArea (x, y, width, height, peakPos);

        // A peak no higher than the level is already shown by the lit scale.
        if (mark.getBottom() <= coverArea (x, y, width, height, sliderPos, style).getBottom())
        {
            g.setColour (zoneColourAt (mark.getCentreY(), height));
            g.fillRect (mark);
        }
    }
}

float progressSweep (double progress)
{
    // For example, 0.25 gives pi/2, -1 gives 0, and 3 gives a full 2 pi.
    return (float)(juce::jlimit (0.0, 1.0, progress) * juce::MathConstants<double>::twoPi);
}

void drawRoundProgress (juce::Graphics& g, int width, int height, double progress)
{
    constexpr auto pi = juce::MathConstants<float>::pi;

    // The whole component is painted dark grey first, and the ring is then drawn in a d by d
    // square at the top-left corner.
    g.fillAll (juce::Colours::darkgrey);

    const auto d = (float)juce::jmin (width, height);

    juce::Path ring;
    // The 0.3 makes a ring whose hole is 0.3 of its diameter.
    ring.addPieSegment (0.0f, 0.0f, d, d, -pi, pi, 0.3f);
    g.setColour (juce::Colours::white);
    g.fillPath (ring);

    // The disc's box starts at 0.33d and is 0.33d wide, so its centre is 0.495d, about the ring's
    // centre. For d 90 the box spans 30 to 60.
    const auto c = 0.33f * d;
    juce::Path centre;
    centre.addPieSegment (c, c, c, c, -pi, pi, 0.0f);
    g.setColour (juce::Colours::orange);
    g.fillPath (centre);

    // The sweep is clamped: a negative or overlong progress would otherwise
    // wind the ring backwards or twice round.
    if (const auto sweep = progressSweep (progress); sweep > 0.0f)
    {
        juce::Path done;
        // Angles run clockwise from twelve o'clock, so the green sweep starts at six o'clock, at
        // pi.
        done.addPieSegment (0.0f, 0.0f, d, d, pi, pi + sweep, 0.3f);
        g.setColour (juce::Colours::green);
        g.fillPath (done);
    }

    // Above 1 the orange centre is painted over in light grey, while the sweep stays a full turn.
    if (progress > 1.0)
    {
        g.setColour (juce::Colours::lightgrey);
        g.fillPath (centre);
    }
}
} // namespace MeterDrawing
