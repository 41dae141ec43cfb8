#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A flat tab: a rectangle in the fill colour with its text centred in the
// text colour. The owner sets both colours and repaints; hover, press and
// toggle state change nothing.
class ButtonEx : public juce::Button
{
public:
    explicit ButtonEx (const juce::String& buttonText);

    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

    juce::Colour textColour;
    juce::Colour backgroundColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonEx)
};
