#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether the framework draws a text whole, by the measures it applies itself
// before it shortens one.
namespace TextFit
{
// Graphics::drawText stops at the first glyph that ends more than one pixel
// past the box (then adds "..." or, for three letters or fewer, just drops
// the rest). Leading and trailing blanks count.
inline bool drawTextKeepsWhole (const juce::Font& font, const juce::String& text, float boxWidth)
{
    return font.getStringWidthFloat (text) <= boxWidth + 1.0f;
}

// Graphics::drawFittedText (labels, text buttons, combo boxes) measures the
// trimmed line; it squeezes it down to the minimum horizontal scale and only
// past that breaks or shortens it. A scale of 0 means the framework's default.
inline bool fittedTextKeepsWhole (const juce::Font& font, const juce::String& text, float boxWidth,
                                  float minimumHorizontalScale = 0.0f)
{
    if (minimumHorizontalScale == 0.0f)
        minimumHorizontalScale = juce::Font::getDefaultMinimumHorizontalScaleFactor();

    return font.getStringWidthFloat (text.trim()) * minimumHorizontalScale < boxWidth;
}

// Unsqueezed: the line at its own width.
inline bool fittedTextKeepsShape (const juce::Font& font, const juce::String& text, float boxWidth)
{
    return fittedTextKeepsWhole (font, text, boxWidth, 1.0f);
}

// The text area that LookAndFeel_V2::drawButtonText gives a TextButton's text.
inline int textButtonTextWidth (int width, int height, float fontHeight)
{
    const auto cornerSize = juce::jmin (width, height) / 2;
    const auto indent = juce::jmin (juce::roundToInt (fontHeight * 0.6f), 2 + cornerSize / 2);
    return width - 2 * indent;
}
} // namespace TextFit
