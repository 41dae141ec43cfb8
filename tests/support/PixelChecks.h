#pragma once

#include <juce_graphics/juce_graphics.h>

// Small checks on rendered pictures, shared by the panels' picture tests.
namespace PixelChecks
{
// The colours the pictures are held to, stated apart from the code they check.
inline const juce::Colour face{83, 88, 95};       // every panel's face
inline const juce::Colour activeRed{133, 16, 1};  // an engaged button
inline const juce::Colour pageColour{23, 43, 63}; // behind the centre's pages

inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Whether anything near white (text, mostly) is drawn inside the box.
inline bool hasWhite (const juce::Image& image, juce::Rectangle<int> box)
{
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                return true;

    return false;
}

// A button's own paint for a given mouse state, without its parent.
template <typename ButtonType> juce::Image paintButtonState (ButtonType& button, bool over, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintButton (g, over, down);
    return image;
}
} // namespace PixelChecks
