/*
 * MeterLook's two overrides pass their arguments to MeterDrawing. *this is handed on so that
 * slider styles other than the bar meters fall back to LookAndFeel_V2's drawing.
 */
#include "lookandfeel/MeterLook.h"
#include "lookandfeel/MeterDrawing.h"

void MeterLook::drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height, double progress,
                                 const juce::String&)
{
    // The ring uses only the size and the progress; the bar and its text play no part.
    MeterDrawing::drawRoundProgress (g, width, height, progress);
}

void MeterLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    // The meter scale, cover and peak all come from drawMeter.
    MeterDrawing::drawMeter (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider, *this);
}
