#pragma once

#include <juce_graphics/juce_graphics.h>

// Every panel's face: the grey-blue fill with a 1-pixel grey outline.
namespace PanelFace
{
inline const juce::Colour faceColour{83, 88, 95};
inline const juce::Colour engagedColour{133, 16, 1};

inline void paint (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.fillAll (faceColour);
    g.setColour (juce::Colours::grey);
    g.drawRect (bounds, 1);
}
} // namespace PanelFace
