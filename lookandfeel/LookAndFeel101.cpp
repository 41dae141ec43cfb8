/*
 * Forwards progress bars and linear sliders to MeterDrawing, making the same calls MeterLook
 * makes, with itself passed as the look for other slider styles.
 */
#include "lookandfeel/LookAndFeel101.h"
#include "lookandfeel/MeterDrawing.h"

void LookAndFeel101::drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height, double progress,
                                      const juce::String&)
{
    // Only the size and the progress shape the ring; the bar and its text are ignored.
    MeterDrawing::drawRoundProgress (g, width, height, progress);
}

void LookAndFeel101::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // *this supplies the LookAndFeel_V2 drawing for styles other than the bar meters.
    MeterDrawing::drawMeter (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider, *this);
}
