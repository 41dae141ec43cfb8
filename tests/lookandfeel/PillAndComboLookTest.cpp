#include <gtest/gtest.h>

#include "lookandfeel/CustomLF_V1.h"
#include "lookandfeel/CustomizeLookAndFeel.h"
#include "tests/lookandfeel/LookPictures.h"
#include "tests/support/PixelChecks.h"

namespace
{

struct Pill
{
    Pill (int w, int h, juce::Colour colour)
    {
        button.setColour (juce::TextButton::buttonColourId, colour);
        button.setLookAndFeel (&look);
        button.setSize (w, h);
    }

    ~Pill() { button.setLookAndFeel (nullptr); }

    juce::Image draw (bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (PixelChecks::face);
        look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), over, down);
        return image;
    }

    CustomLF_V1 look;
    juce::TextButton button;
};

struct Combo
{
    Combo()
    {
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
        box.setLookAndFeel (&look);
        box.setSize (90, 20);
    }

    ~Combo() { box.setLookAndFeel (nullptr); }

    juce::Image draw()
    {
        juce::Image image (juce::Image::ARGB, 90, 20, true);
        juce::Graphics g (image);
        g.fillAll (PixelChecks::face);
        look.drawComboBox (g, 90, 20, false, 0, 0, 90, 20, box);
        return image;
    }

    CustomizeLookAndFeel look;
    juce::ComboBox box;
};
} // namespace

TEST (PillRadius, IsFourTenthsOfTheSmallerSideRounded)
{
    const struct
    {
        int w, h, radius;
    } cases[] = {
        {90, 20, 8},  // inner height 16: exact semicircles
        {65, 25, 10}, // inner height 21
        {30, 25, 10}, // the L and R buttons
        {20, 40, 8},  // taller than wide: the width decides
        {120, 25, 10}, {3, 3, 1}, {0, 0, 0},
    };

    for (auto c : cases)
        EXPECT_EQ (CustomLF_V1::pillRadius (c.w, c.h), c.radius) << c.w << "x" << c.h;
}

TEST (PillColour, KeepsFullSaturationAndFollowsTheMouse)
{
    // Brightness is the largest component: dark green is 0.39, active red
    // 0.52, so the mouse brightens the one and darkens the other.
    const juce::Colour dark (juce::Colours::darkgreen);
    const auto light = PixelChecks::activeRed;

    const struct
    {
        juce::Colour in;
        bool over, down;
        juce::Colour out;
    } cases[] = {
        {dark, false, false, dark},
        {dark, false, true, dark}, // pressed without the mouse over it: unchanged
        {dark, true, false, dark.brighter (0.1f)},
        {light, true, false, light.darker (0.1f)},
        {dark, true, true, dark.brighter (0.4f)},
        {light, true, true, light.brighter (0.4f)},
    };

    for (auto c : cases)
        EXPECT_EQ (CustomLF_V1::pillColour (c.in, c.over, c.down), c.out) << c.in.toString() << c.over << c.down;
}

TEST (PillLook, PictureIsAPillInTheButtonsOwnColour)
{
    Pill pill (65, 25, PixelChecks::activeRed);
    const auto image = pill.draw (false, false);
    LookPictures::save (image, "pill-bypass");

    // Full saturation: active red itself in the middle, not the washed-out
    // red of the framework's own look.
    EXPECT_EQ (image.getPixelAt (32, 12), PixelChecks::activeRed);

    // Radius 10: the corner of the inner rectangle (2, 2) lies outside the
    // rounded end, the point 10 pixels in from both edges inside it.
    EXPECT_EQ (image.getPixelAt (3, 3), PixelChecks::face);
    EXPECT_EQ (image.getPixelAt (2 + 10, 2 + 10), PixelChecks::activeRed);
    EXPECT_EQ (image.getPixelAt (3, 12) == PixelChecks::face, false); // the end's middle is part of the pill

    Pill green (50, 25, juce::Colours::darkgreen);
    const auto greenImage = green.draw (false, false);
    LookPictures::save (greenImage, "pill-mute-green");
    EXPECT_EQ (greenImage.getPixelAt (25, 12), juce::Colour (juce::Colours::darkgreen));
}

TEST (PillLook, OutlineThickensUnderTheMouse)
{
    Pill pill (65, 25, PixelChecks::activeRed);

    // Red is dark: its outline is white, at 0.4 and 1.4 px, then 0.6 and 2 px.
    const auto idle = pill.draw (false, false);
    const auto over = pill.draw (true, false);
    const auto down = pill.draw (true, true);

    EXPECT_GT (over.getPixelAt (32, 2).getBrightness(), idle.getPixelAt (32, 2).getBrightness());
    EXPECT_EQ (over.getPixelAt (32, 12), PixelChecks::activeRed.darker (0.1f));
    EXPECT_EQ (down.getPixelAt (32, 12), PixelChecks::activeRed.brighter (0.4f));
}

TEST (ComboLook, ChevronIsTenWideFifteenFromTheRight)
{
    const auto p = CustomizeLookAndFeel::chevronPoints (90, 20);
    EXPECT_EQ (p[0], juce::Point<float> (70.0f, 8.0f));
    EXPECT_EQ (p[1], juce::Point<float> (75.0f, 13.0f));
    EXPECT_EQ (p[2], juce::Point<float> (80.0f, 8.0f));

    // Odd heights use integer division for the centre.
    const auto q = CustomizeLookAndFeel::chevronPoints (100, 25);
    EXPECT_EQ (q[1], juce::Point<float> (85.0f, 15.0f));

    Combo combo;
    const auto image = combo.draw();
    LookPictures::save (image, "combo");

    // The chevron's tip and arms are light over the black box; where the
    // framework's wider chevron would reach (x 63, 20 from the right minus 7)
    // the box stays black.
    EXPECT_GT (image.getPixelAt (75, 12).getBrightness(), 0.5f);
    EXPECT_GT (image.getPixelAt (72, 10).getBrightness(), 0.5f);
    EXPECT_GT (image.getPixelAt (78, 10).getBrightness(), 0.5f);
    EXPECT_EQ (image.getPixelAt (63, 8), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (85, 10), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (30, 10), juce::Colours::black);
}

TEST (ComboLook, DisabledChevronIsFaint)
{
    Combo combo;
    const auto enabled = combo.draw();
    combo.box.setEnabled (false);
    const auto disabled = combo.draw();

    EXPECT_LT (disabled.getPixelAt (75, 12).getBrightness(), 0.3f);
    EXPECT_GT (enabled.getPixelAt (75, 12).getBrightness(), 0.5f);
    EXPECT_EQ (disabled.getPixelAt (30, 10), enabled.getPixelAt (30, 10));
    EXPECT_EQ (disabled.getPixelAt (0, 10), enabled.getPixelAt (0, 10));
}
