/*
 * Helpers shared by the top bar suites: accessors that return the bar's four lights, unit buttons
 * and name labels as arrays in column order, a reader that renders a shape button in a given state
 * and takes its dominant opaque colour, and the colour triples (normal, over, down) the suites
 * expect of the lights and the menu icon.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/TopComponent.h"

#include <array>
#include <map>

// What a light or the menu icon shows, read from its own pixels: the fill
// of the icon is the one fully opaque colour that covers most of it.
inline juce::Colour shownColour (juce::ShapeButton& button, juce::Button::ButtonState state)
{
    // The earlier state is put back afterwards so the read leaves the button neither hovered nor
    // pressed for later checks.
    const auto before = button.getState();
    button.setState (state);
    // At scale 10 the fill covers far more pixels than the partly transparent edges.
    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 10.0f);
    button.setState (before);

    std::map<juce::uint32, int> counts;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() == 255)
                ++counts[pixel.getARGB()];

    // With no opaque pixel a default colour comes back, which then matches none of the expected
    // triples.
    if (counts.empty())
        return {};

    // On a tie the lower ARGB value wins: the map runs in key order and only a strictly larger
    // count replaces the best.
    auto best = counts.begin();

    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;

    return juce::Colour (best->first);
}

struct ShapeColours
{
    juce::Colour normal, over, down;

    bool operator== (const ShapeColours& other) const
    {
        return normal == other.normal && over == other.over && down == other.down;
    }
};

inline std::ostream& operator<< (std::ostream& out, const ShapeColours& c)
{
    return out << "(" << c.normal.toDisplayString (false) << ", " << c.over.toDisplayString (false) << ", "
               << c.down.toDisplayString (false) << ")";
}

inline ShapeColours shownColours (juce::ShapeButton& button)
{
    return {shownColour (button, juce::Button::buttonNormal), shownColour (button, juce::Button::buttonOver),
            shownColour (button, juce::Button::buttonDown)};
}

inline std::array<juce::ShapeButton*, 4> lightsOf (TopComponent& bar)
{
    return {bar.unitLight1.get(), bar.unitLight2.get(), bar.unitLight3.get(), bar.unitLight4.get()};
}

inline std::array<juce::TextButton*, 4> unitButtonsOf (TopComponent& bar)
{
    return {bar.unitAddress1.get(), bar.unitAddress2.get(), bar.unitAddress3.get(), bar.unitAddress4.get()};
}

inline std::array<juce::Label*, 4> namesOf (TopComponent& bar)
{
    return {&bar.unitName1, &bar.unitName2, &bar.unitName3, &bar.unitName4};
}

// Paints the bar once, as its window would; the paint is what raises the
// link-down alert.
inline void paintOnce (TopComponent& bar)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, bar.getWidth()), juce::jmax (1, bar.getHeight()), true);
    juce::Graphics g (image);
    bar.paint (g);
}

// Chosen and other lights differ only in their normal colour; after a heartbeat the down colour
// turns blue.
const ShapeColours builtColours{juce::Colours::white, juce::Colours::whitesmoke, juce::Colours::orange};
const ShapeColours chosenColours{juce::Colours::lightgreen, juce::Colours::black, juce::Colours::green};
const ShapeColours otherColours{juce::Colours::white, juce::Colours::black, juce::Colours::green};
const ShapeColours answeredColours{juce::Colours::lightgreen, juce::Colours::black, juce::Colours::blue};
const ShapeColours missedColours{juce::Colours::white, juce::Colours::black, juce::Colours::blue};
