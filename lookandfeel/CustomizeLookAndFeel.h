#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Combo boxes as a rounded box with a thin outline and a small chevron near
// the right edge.
class CustomizeLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~CustomizeLookAndFeel() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;

    // The chevron's three points, left, bottom and right, for a box of the
    // given size: 10 pixels wide, centred 15 pixels from the right edge.
    static std::array<juce::Point<float>, 3> chevronPoints (int width, int height);
};
