/*
 * Draws buttons as rounded pills. drawButtonBackground insets the bounds by 2 pixels, takes its
 * corner radius from pillRadius, fills with pillColour's shade for the hover and press state, and
 * strokes an outline in a contrasting colour.
 */
#include "lookandfeel/CustomLF_V1.h"

CustomLF_V1::~CustomLF_V1() = default;

int CustomLF_V1::pillRadius (int width, int height)
{
    // The radius is 40% of the smaller side: a 100 by 30 button gives min(40, 12) = 12.
    return juce::jmin (juce::roundToInt ((float)width * 0.4f), juce::roundToInt ((float)height * 0.4f));
}

juce::Colour CustomLF_V1::pillColour (juce::Colour c, bool isMouseOverButton, bool isButtonDown)
{
    if (! isMouseOverButton)
        return c;

    if (isButtonDown)
        return c.brighter (0.4f);

    // Pressing while hovered always brightens by 0.4, while pressing without hover keeps c. Hover
    // alone moves c slightly away from its brightness, darkening bright colours and lightening
    // dark ones.
    return c.getBrightness() > 0.5f ? c.darker (0.1f) : c.brighter (0.1f);
}

void CustomLF_V1::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                        bool isMouseOverButton, bool isButtonDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto indent = 2.0f;

    juce::Path p;
    p.addRoundedRectangle (indent, indent, (float)width - 2.0f * indent, (float)height - 2.0f * indent,
                           (float)pillRadius (width, height));

    const auto c = pillColour (backgroundColour, isMouseOverButton, isButtonDown);
    g.setColour (c);
    g.fillPath (p);

    // Both the outline's opacity and its width rise under the mouse.
    g.setColour (c.contrasting (1.0f).withAlpha (isMouseOverButton ? 0.6f : 0.4f));
    g.strokePath (p, juce::PathStrokeType (isMouseOverButton ? 2.0f : 1.4f));
}
