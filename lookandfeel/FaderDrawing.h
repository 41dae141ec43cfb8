#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The drawing shared by the two fader looks: a black track half as wide as
// the slider, white below the thumb, and round thumbs with a drop shadow.
namespace FaderDrawing
{
// Thumb radius of every fader; the framework also keeps the track this far
// from the slider's ends.
constexpr int thumbRadius = 12;

// The vertical track: the middle half of the slider's width.
juce::Rectangle<float> verticalTrack (int x, int y, int width, int height);

// The white part of the track, from the thumb centre down to height + r.
juce::Rectangle<float> whiteFill (int x, int width, int height, float sliderPos, float r);

// The thumb centre for the two plain linear styles.
juce::Point<float> thumbCentre (int x, int y, int width, int height, float sliderPos, bool vertical);

void drawBackground (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, float r);

// A disc filling the square (x, y, diameter, diameter), its outline stroke
// kept inside, over a one-pixel black shadow.
void drawRoundThumb (juce::Graphics& g, float x, float y, float diameter, const juce::Colour& colour,
                     float outlineThickness);

// What both looks draw of a thumb: for the two plain linear styles the white
// fill and the outer disc in outerColour, returning the thumb centre for the
// look's own centre disc; any other style gets the framework's own thumb and
// returns nothing.
std::optional<juce::Point<float>> drawThumbBase (juce::LookAndFeel_V2& look, juce::Graphics& g, int x, int y, int width,
                                                 int height, float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider,
                                                 juce::Colour outerColour);
} // namespace FaderDrawing
