#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The output-band panel's flat button: an output indicator or a band mute.
// Not a toggle button in the framework's sense: a click only calls the
// listeners, and the owner flips the state with toggle().
class CustomButton : public juce::Button
{
public:
    CustomButton (const juce::String& buttonText, juce::Colour textColourToUse, juce::Colour initialFillColour);
    ~CustomButton() override;

    // Flips the state and shows it: active red when true, green when false.
    void toggle();

    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

    // The system-settings panel recolours the indicators directly (and repaints).
    juce::Colour textColour;
    juce::Colour fillColour;
    bool state = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomButton)
};
