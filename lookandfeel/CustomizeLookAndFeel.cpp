/*
 * Draws combo boxes for a LookAndFeel_V4 look. drawComboBox fills the box, outlines it, then
 * strokes a chevron through the three points that chevronPoints returns, so the chevron's geometry
 * can be worked out without painting.
 */
#include "lookandfeel/CustomizeLookAndFeel.h"

CustomizeLookAndFeel::~CustomizeLookAndFeel() = default;

std::array<juce::Point<float>, 3> CustomizeLookAndFeel::chevronPoints (int width, int height)
{
    // Integer division rounds an odd height down. For a 100 by 24 box c is 12, and the points are
    // (80, 10), (85, 15) and (90, 10).
    const auto c = height / 2;

    return {{{(float)(width - 20), (float)(c - 2)},
             {(float)(width - 15), (float)(c + 3)},
             {(float)(width - 10), (float)(c - 2)}}};
}

void CustomizeLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // A box inside a ChoicePropertyComponent keeps square corners; every other box gets 3-pixel
    // rounding.
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, cornerSize);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // The half-pixel inset puts the 1-pixel stroke on whole pixels. jmax keeps a zero-sized box
    // from getting a negative outline size.
    g.drawRoundedRectangle (0.5f, 0.5f, (float)juce::jmax (width - 1, 0), (float)juce::jmax (height - 1, 0), cornerSize,
                            1.0f);

    const auto points = chevronPoints (width, height);
    juce::Path chevron;
    chevron.startNewSubPath (points[0]);
    chevron.lineTo (points[1]);
    chevron.lineTo (points[2]);

    // A disabled box fades its arrow to 0.2 alpha instead of 0.9.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (chevron, juce::PathStrokeType (2.0f));
}
