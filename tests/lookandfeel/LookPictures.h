#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/PixelChecks.h"
#include "tests/support/SavePicture.h"

// Pictures of single widgets drawn with a look, for pixel checks and for a
// look by eye (kept in the temporary folder as looks-<name>.png).
namespace LookPictures
{
inline juce::Image render (juce::Component& c, juce::Colour background = PixelChecks::face)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, false);
    return image;
}

inline void save (const juce::Image& image, const juce::String& name)
{
    savePicture (image, "looks-" + name + ".png");
}

inline juce::Colour opaque (juce::Colour c)
{
    return c.withAlpha ((juce::uint8)255);
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace LookPictures
