#include <gtest/gtest.h>

#include "tests/support/LeftComponentParts.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/SavePicture.h"

namespace
{
const juce::Colour meterGreen{0, 136, 43};

juce::Image render (juce::Component& c, const char* pngName)
{
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    savePicture (image, pngName);
    return image;
}

juce::Colour opaque (juce::Colour c)
{
    return c.withAlpha (1.0f);
}

// Pixels in the widget's area whose colour is near orange: the text of a
// chosen channel or of a running CHECK.
int orangePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() > 150 && c.getGreen() > 70 && c.getGreen() < 180 && c.getBlue() < 60)
                ++n;
        }
    return n;
}

struct LoosePanel
{
    LoosePanel()
    {
        panel.setSize (168, 358);
        pumpMessages (20);
    }

    LeftComponent panel;
    LeftComponentParts parts{panel};
};
} // namespace

TEST (LeftComponentPicture, FaceScaleAndMeasureButtonColours)
{
    LoosePanel p;
    auto off = render (p.panel, "inpanel-left-off.png");

    EXPECT_EQ (opaque (off.getPixelAt (160, 200)), PixelChecks::face);
    EXPECT_EQ (opaque (off.getPixelAt (0, 100)), juce::Colours::grey) << "outline";
    EXPECT_EQ (opaque (off.getPixelAt (32, 38)), PixelChecks::face) << "between two MIC GAIN ticks";
    EXPECT_GT (off.getPixelAt (32, 31).getBrightness(), PixelChecks::face.getBrightness() + 0.1f)
        << "MIC GAIN tick at y 31";
    EXPECT_GT (off.getPixelAt (92, 30).getBrightness(), PixelChecks::face.getBrightness() + 0.1f)
        << "meter tick at y 30";

    // Inside the pill's left end, clear of the outline and of the text.
    const juce::Point<int> pill{10 + 6, 5 + 10};
    EXPECT_EQ (opaque (off.getPixelAt (pill.x, pill.y)), juce::Colours::darkgreen);

    p.panel.setM48v (true);
    auto on = render (p.panel, "inpanel-left-on.png");
    EXPECT_EQ (opaque (on.getPixelAt (pill.x, pill.y)), PixelChecks::activeRed);
}

TEST (LeftComponentPicture, RunningCheckAndChosenChannelShowOrangeText)
{
    LoosePanel p;
    p.panel.setM48v (true);
    const auto checkArea = p.parts.check().getBounds();
    const auto leftArea = p.parts.left().getBounds();
    const auto stereoArea = p.parts.stereo().getBounds();

    auto idle = render (p.panel, "inpanel-left-idle.png");
    EXPECT_EQ (orangePixels (idle, checkArea), 0);
    EXPECT_GT (orangePixels (idle, stereoArea), 10) << "STEREO is the channel after a measure-mode change";

    click (p.parts.check());
    click (p.parts.left());
    // A clicked button shows pressed until it has been painted once and its
    // 100 ms flash timer has run.
    p.panel.createComponentSnapshot (p.panel.getLocalBounds());
    pumpMessages (150);
    auto running = render (p.panel, "inpanel-left-check.png");
    EXPECT_GT (orangePixels (running, checkArea), 10);
    EXPECT_GT (orangePixels (running, leftArea), 3);
    EXPECT_EQ (orangePixels (running, stereoArea), 0);

    click (p.parts.check());
    EXPECT_EQ (orangePixels (render (p.panel, "inpanel-left-stopped.png"), checkArea), 0);
}

// The meter's value falls as the level rises: at the top of its range the
// cover hides the whole scale, at the bottom none of it.
TEST (LeftComponentPicture, InputMeterCoverFollowsTheValue)
{
    LoosePanel p;
    auto& meter = *p.panel.getinputLevelSlider();
    const juce::Point<int> lowGreen{75 + 7, 29 + 200}; // in the bottom (green) zone
    const juce::Point<int> topRed{75 + 7, 29 + 5};     // in the top (red) zone

    meter.setValue (-80.0);
    auto open = render (p.panel, "inpanel-left-meter-open.png");
    EXPECT_EQ (opaque (open.getPixelAt (lowGreen.x, lowGreen.y)), meterGreen);
    EXPECT_GT (open.getPixelAt (topRed.x, topRed.y).getRed(), 150);

    meter.setValue (0.0);
    auto covered = render (p.panel, "inpanel-left-meter-covered.png");
    EXPECT_LT (covered.getPixelAt (lowGreen.x, lowGreen.y).getGreen(), 60);
    EXPECT_LT (covered.getPixelAt (topRed.x, topRed.y).getRed(), 80);

    meter.setValue (-40.0); // half: the upper half dark, the lower part of the green bright
    auto half = render (p.panel, "inpanel-left-meter-half.png");
    EXPECT_EQ (opaque (half.getPixelAt (lowGreen.x, lowGreen.y)), meterGreen);
    EXPECT_LT (half.getPixelAt (topRed.x, topRed.y).getRed(), 80);
}
