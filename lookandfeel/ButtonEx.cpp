/*
 * Paints the tab as a filled rectangle in backgroundColour with its text centred at 15 points in
 * textColour.
 */
#include "lookandfeel/ButtonEx.h"

ButtonEx::ButtonEx (const juce::String& buttonText) : juce::Button (buttonText), textColour (juce::Colours::grey) {}

void ButtonEx::paintButton (juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds();

    g.setColour (backgroundColour);
    g.fillRect (area);

    g.setColour (textColour);
    g.setFont (15.0f);
    // The final true shortens text that is too wide, with an ellipsis.
    g.drawText (getButtonText(), area, juce::Justification::centred, true);
}
