#include "curve/CurveDesignComponent.h"

#include <gtest/gtest.h>

#include "tests/support/PixelChecks.h"

namespace
{
struct DesignPage : public ::testing::Test
{
    DesignPage() { page.setBounds (0, 0, 723, 327); }

    juce::Image render()
    {
        juce::Image image (juce::Image::RGB, page.getWidth(), page.getHeight(), true);
        juce::Graphics g (image);
        page.paintEntireComponent (g, true);
        return image;
    }

    CurveDesignComponent page;
};

// Caption pixels (grey text on the page's blue) within an area, and the
// mean x of them.
std::pair<int, double> captionInk (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    double sumX = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getRed() > PixelChecks::pageColour.getRed() + 40)
            {
                ++count;
                sumX += x;
            }

    return {count, count > 0 ? sumX / count : 0.0};
}
} // namespace

TEST_F (DesignPage, HoldsTheEditorBesideAndAboveItsCaptions)
{
    EXPECT_EQ (page.curveEditor.getBounds(), juce::Rectangle<int> (25, 0, 698, 297));
    EXPECT_TRUE (page.curveEditor.isVisible());
}

TEST_F (DesignPage, CaptionsSitOnTheEditorsAxis)
{
    const auto image = render();

    // "1k" is centred on the editor's 1 kHz grid line, 386 + 25.
    const auto [ink1k, centre1k] = captionInk (image, {391, 307, 40, 10});
    EXPECT_GT (ink1k, 5);
    EXPECT_NEAR (centre1k, 411.0, 1.5);

    const auto [ink20, centre20] = captionInk (image, {25, 307, 30, 10});
    EXPECT_GT (ink20, 5);
    EXPECT_NEAR (centre20, 40.0, 1.5);

    // "20kHz" starts at the left of its box.
    EXPECT_GT (captionInk (image, {688, 302, 12, 20}).first, 5);

    // The frequency axis line just below the editor, from x 30 to width - 10.
    EXPECT_GT (image.getPixelAt (100, 297).getRed(), 50);
    EXPECT_GT (image.getPixelAt (712, 297).getRed(), 50);
    EXPECT_EQ (image.getPixelAt (716, 297), PixelChecks::pageColour);
}
