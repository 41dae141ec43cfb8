#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The drawing shared by the two meter looks: a fixed green, orange and red
// scale under a dark cover hanging from the top, an optional peak mark, and
// the round progress ring. Kept apart from the look classes so the geometry
// can be checked without painting.
namespace MeterDrawing
{
struct Zone
{
    float top = 0.0f;
    float height = 0.0f;
    juce::Colour colour;
};

// The three zones, top to bottom, in the slider's own coordinates.
std::array<Zone, 3> scaleZones (int height);

// The dark cover for a bar-style meter; empty for any other style.
juce::Rectangle<float> coverArea (int x, int y, int width, int height, float sliderPos,
                                  juce::Slider::SliderStyle style);

// The cover's colour before its vertical gradient: the thumb colour, half
// saturated while the meter is disabled, at 0.8 of its alpha.
juce::Colour coverColour (juce::Colour thumbColour, bool enabled);

// The peak is held beside the meter's value rather than in the slider's
// maximum: a bar-style slider forces its maximum up to its current value,
// which would lose any peak below the level. A meter without a peak shows
// no mark.
void setPeakValue (juce::Slider& meter, double peak);
void clearPeakValue (juce::Slider& meter);
bool hasPeakValue (const juce::Slider& meter);
double getPeakValue (const juce::Slider& meter); // 0 when it has none

// The 2-pixel mark for a peak at slider position peakPos on a vertical bar
// meter: it sits where the cover would end if the level stood at the peak.
juce::Rectangle<float> peakMarkArea (int x, int y, int width, int height, float peakPos);

// The zone colour at a height inside the meter; the peak mark takes it so it
// reads as the lit segment that the peak reached.
juce::Colour zoneColourAt (float yInMeter, int height);

void drawMeter (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider, juce::LookAndFeel_V2& look);

// The clockwise sweep of the green ring in radians, from six o'clock: none at
// 0 or below, a full turn at 1 and above.
float progressSweep (double progress);

void drawRoundProgress (juce::Graphics& g, int width, int height, double progress);
} // namespace MeterDrawing
