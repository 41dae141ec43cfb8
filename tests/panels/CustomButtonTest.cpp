/*
 * Tests CustomButton: the text and colours the constructor gives it, how toggle() changes its
 * state and fill, that a click notifies listeners without toggling, and its painting. The painting
 * checks cover a rounded body with dark grey corners, text in the text colour, and the same
 * picture in every state. State images come from PixelChecks and are compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include "tests/support/PixelChecks.h"

#include "panels/CustomButton.h"
#include "tests/support/MessagePump.h"

namespace
{

juce::Image paintDirectly (CustomButton& button, bool over, bool down)
{
    // Paints one hover/press state of the button straight into an image.
    return PixelChecks::paintButtonState (button, over, down);
}

using PixelChecks::sameImages;
} // namespace

TEST (CustomButton, StartsReleasedWithTheGivenTextAndColours)
{
    CustomButton b ("OUTPUT 6-5", juce::Colours::white, juce::Colours::grey);

    EXPECT_EQ (b.getButtonText(), "OUTPUT 6-5");
    // The button's name is set to its text, and clicking does not toggle it on its own.
    EXPECT_EQ (b.getName(), "OUTPUT 6-5");
    EXPECT_EQ (b.textColour, juce::Colours::white);
    EXPECT_EQ (b.fillColour, juce::Colours::grey);
    EXPECT_FALSE (b.state);
    EXPECT_FALSE (b.getClickingTogglesState());
}

TEST (CustomButton, ToggleFlipsTheStateAndShowsItInRedOrGreen)
{
    // Starts grey: the first toggle shows red whatever the fill was before.
    CustomButton b ("M", juce::Colours::white, juce::Colours::grey);

    // Each toggle flips state; the fill becomes red when on and green when off, whatever it was
    // before.
    const struct
    {
        bool state;
        juce::Colour fill;
    } steps[] = {{true, PixelChecks::activeRed}, {false, juce::Colours::green}, {true, PixelChecks::activeRed}};

    for (const auto& step : steps)
    {
        b.toggle();
        EXPECT_EQ (b.state, step.state);
        EXPECT_EQ (b.fillColour, step.fill);
    }
}

TEST (CustomButton, AClickCallsTheListenersAndLeavesTheStateAlone)
{
    struct Counter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } counter;

    CustomButton b ("M", juce::Colours::white, juce::Colours::green);
    b.addListener (&counter);
    b.setBounds (0, 0, 20, 20);

    b.triggerClick();
    // triggerClick is delivered asynchronously, so messages are pumped before counting.
    pumpMessages();

    EXPECT_EQ (counter.clicks, 1);
    // The click leaves state, toggle state and fill as they were; only toggle() changes them.
    EXPECT_FALSE (b.state);
    EXPECT_FALSE (b.getToggleState());
    EXPECT_EQ (b.fillColour, juce::Colours::green);
    b.removeListener (&counter);
}

TEST (CustomButton, PaintsARoundedBodyWithDarkGreyCornersAndItsText)
{
    CustomButton b ("OUTPUT 4-3", juce::Colours::white, juce::Colours::green);
    b.setBounds (0, 0, 75, 30);

    const auto image = b.createComponentSnapshot (b.getLocalBounds());

    // The dark grey shows only in the rounded corners.
    for (auto [x, y] : {std::pair (0, 0), std::pair (74, 0), std::pair (0, 29), std::pair (74, 29)})
    {
        // Corner pixels are opaque and not green, so the dark grey shows outside the rounded green
        // body.
        EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 255);
        EXPECT_GT (image.getPixelAt (x, y).getRed(), 20) << x << "," << y;
        EXPECT_LT (image.getPixelAt (x, y).getGreen(), 128) << x << "," << y;
    }
    // Points near the top, at the centre and close to the right edge, already fall inside the
    // body.
    EXPECT_EQ (image.getPixelAt (37, 2), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (72, 2), juce::Colours::green);

    // The text is drawn in the text colour across the middle.
    int whitish = 0;
    // More than 20 bright pixels in rows 5 to 24 show the white text was drawn.
    for (int x = 0; x < 75; ++x)
        for (int y = 5; y < 25; ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                ++whitish;
    EXPECT_GT (whitish, 20);
}

TEST (CustomButton, LooksTheSameHoveredPressedOrDisabled)
{
    CustomButton b ("M", juce::Colours::white, PixelChecks::activeRed);
    b.setBounds (0, 0, 20, 20);

    const auto plain = paintDirectly (b, false, false);
    EXPECT_TRUE (sameImages (plain, paintDirectly (b, true, false)));
    EXPECT_TRUE (sameImages (plain, paintDirectly (b, true, true)));

    b.setEnabled (false);
    // Disabling does not grey the button out; the fill at (2, 10) is still the given red.
    EXPECT_TRUE (sameImages (plain, paintDirectly (b, false, false)));
    EXPECT_EQ (plain.getPixelAt (2, 10), PixelChecks::activeRed);
}
