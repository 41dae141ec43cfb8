/*
 * Draws a flat rounded button whose fill colour shows a state that only toggle() flips, not
 * clicks.
 */
#include "panels/CustomButton.h"
#include "lookandfeel/PanelFace.h"

CustomButton::CustomButton (const juce::String& buttonText, juce::Colour textColourToUse,
                            juce::Colour initialFillColour)
    : juce::Button (buttonText), textColour (textColourToUse), fillColour (initialFillColour)
{
}

CustomButton::~CustomButton() = default;

void CustomButton::toggle()
{
    state = ! state;
    // The first toggle turns the state true and the fill to the engaged colour, replacing whatever
    // initial fill the constructor got.
    fillColour = state ? PanelFace::engagedColour : juce::Colours::green;
    repaint();
}

void CustomButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Looks the same hovered, pressed or disabled: the colour alone carries the state.
    const auto w = getWidth();
    const auto h = getHeight();

    // The dark grey shows only at the corners, outside the 2-pixel rounding of the fill.
    g.fillAll (juce::Colours::darkgrey);
    g.setColour (fillColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float)w, (float)h, 2.0f);

    g.setFont (juce::Font (15.0f, juce::Font::plain));
    g.setColour (textColour);
    g.drawText (getButtonText(), 0, 0, w, h, juce::Justification::centred, true);
}
