#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// State buttons as pills in their own colour at full saturation, so active
// red and dark green read as they are; the outline thickens under the mouse.
class CustomLF_V1 : public juce::LookAndFeel_V1
{
public:
    ~CustomLF_V1() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;

    // Corner radius of a w by h button: 0.4 of the smaller side, rounded.
    static int pillRadius (int width, int height);

    // The fill for a button colour in the given mouse state.
    static juce::Colour pillColour (juce::Colour backgroundColour, bool isMouseOverButton, bool isButtonDown);
};
