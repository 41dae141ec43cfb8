#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Every panel's face: the grey-blue fill with a 1-pixel grey outline, the
// active red of an engaged button, the dark page behind the centre's pages,
// and the level meters with their scale.
namespace PanelFace
{
inline const juce::Colour faceColour{83, 88, 95};
inline const juce::Colour engagedColour{133, 16, 1};
inline const juce::Colour pageColour{23, 43, 63};

// The meters' lowest values. A meter reads upside down: 0 is silence (its
// dark cover hides the whole scale) and the lowest value is full scale (see
// MeterMaths).
constexpr double inputMeterLowest = -80.0;
constexpr double outputMeterLowest = -60.0;

// The meter scale, top to bottom: 5 dB steps down to -20, then 10 dB steps.
// A label stands at every second of the scale's ticks.
inline const char* const meterScaleTexts[] = {"0", "-5", "-10", "-15", "-20", "-30", "-40", "-50", "-60"};
constexpr int meterScaleTicks = 17;

inline void paint (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.fillAll (faceColour);
    g.setColour (juce::Colours::grey);
    g.drawRect (bounds, 1);
}

// The face of a bottom panel with its title centred over a rule 30 pixels
// down; the colour is left white for the captions that follow.
inline void paintTitled (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title)
{
    paint (g, bounds);

    const auto w = bounds.getWidth();
    g.setColour (juce::Colours::white);
    g.drawText (title, 0, 0, w, 30, juce::Justification::centred, true);
    g.drawLine (0.0f, 30.0f, (float)w, 30.0f);
}

// A level meter from lowest up to 0 dB: a bar the user cannot move, its dark
// cover drawn by the given look over the panel's face.
inline void setupMeter (juce::Slider& meter, double lowest, juce::LookAndFeel& look)
{
    meter.setRange (lowest, 0.0, 0.0);
    meter.setSliderStyle (juce::Slider::LinearBarVertical);
    meter.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    meter.setInterceptsMouseClicks (false, false);
    meter.setValue (0.0, juce::dontSendNotification);
    meter.setColour (juce::Slider::thumbColourId, juce::Colours::black.withAlpha (0.95f));
    meter.setColour (juce::Slider::textBoxOutlineColourId, faceColour);
    meter.setLookAndFeel (&look);
}
} // namespace PanelFace
