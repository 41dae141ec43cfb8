#include <gtest/gtest.h>

#include "tests/support/PixelChecks.h"
#include "tests/support/SavePicture.h"

#include "BinaryData.h"
#include "panels/BottomSaveComponent.h"

namespace
{

// The system-information panel at its size in the window.
struct InfoPanel : ::testing::Test
{
    InfoPanel() { panel.setBounds (0, 0, 227, 298); }

    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    // Children in the order the panel adds them: the two version labels,
    // then the picture.
    juce::Label& firmwareLabel() { return *dynamic_cast<juce::Label*> (panel.getChildComponent (0)); }
    juce::Label& controlModuleLabel() { return *dynamic_cast<juce::Label*> (panel.getChildComponent (1)); }
    juce::ImageButton& picture() { return *dynamic_cast<juce::ImageButton*> (panel.getChildComponent (2)); }

    BottomSaveComponent panel;
};
} // namespace

TEST (VersionText, SplitsFirmwareAndControlModule)
{
    const struct
    {
        const char* version;
        const char* firmware;
        const char* controlModule;
    } cases[] = {
        {"1000203", "2.03", "1000"},
        {"12345", "5.", "1234"},
        {"", ".", ""},
        {"1", ".", "1"},
        {"1234", ".", "1234"},
        {"123456", "5.6", "1234"},
        {"10002031234567890", "2.03", "1000"}, // characters from 7 on are ignored
        {"abcdefg", "e.fg", "abcd"},
    };

    for (auto c : cases)
    {
        EXPECT_EQ (BottomSaveComponent::firmwareText (c.version), c.firmware) << c.version;
        EXPECT_EQ (BottomSaveComponent::controlModuleText (c.version), c.controlModule) << c.version;
    }

    // A very long string is read like any other.
    const auto huge = juce::String ("1000203") + juce::String::repeatedString ("9", 100000);
    EXPECT_EQ (BottomSaveComponent::firmwareText (huge), "2.03");
}

TEST_F (InfoPanel, VersionLabelsShowABlankUntilTheDeviceReports)
{
    EXPECT_EQ (firmwareLabel().getText(), " ");
    EXPECT_EQ (controlModuleLabel().getText(), " ");

    panel.setVersion ("1000203");
    EXPECT_EQ (firmwareLabel().getText(), "2.03");
    EXPECT_EQ (controlModuleLabel().getText(), "1000");

    panel.setVersion ("");
    EXPECT_EQ (firmwareLabel().getText(), ".");
    EXPECT_EQ (controlModuleLabel().getText(), "");
}

TEST_F (InfoPanel, WidgetsSitAtTheirFixedRectangles)
{
    EXPECT_EQ (firmwareLabel().getBounds(), juce::Rectangle<int> (155, 180, 60, 30));
    EXPECT_EQ (controlModuleLabel().getBounds(), juce::Rectangle<int> (155, 210, 60, 30));
    EXPECT_EQ (picture().getBounds(), juce::Rectangle<int> (0, 40, 225, 60));
    EXPECT_EQ (firmwareLabel().findColour (juce::Label::textColourId), juce::Colour (juce::Colours::white));
}

TEST_F (InfoPanel, FrontPanelPictureIsOurOwnRgbaArtworkOfTheRightSize)
{
    const auto image = juce::ImageCache::getFromMemory (BinaryData::frontpanel_png, BinaryData::frontpanel_pngSize);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 527);
    EXPECT_EQ (image.getHeight(), 129);
    EXPECT_TRUE (image.hasAlphaChannel());
}

TEST_F (InfoPanel, PictureFillsTheWidthAndNeverTakesTheMouse)
{
    panel.setVersion ("1000203");
    const auto image = render();
    savePicture (image, "info-panel.png");

    const auto opaque = [] (juce::Colour c) { return c.withAlpha ((juce::uint8)255); };

    // Face and outline; the title line at y 30.
    EXPECT_EQ (opaque (image.getPixelAt (200, 270)), PixelChecks::face);
    EXPECT_EQ (opaque (image.getPixelAt (0, 150)), juce::Colour (juce::Colours::grey));
    EXPECT_GT (image.getPixelAt (100, 30).getBrightness(), 0.6f);

    // The picture, 225 by 55 at y 42: the rows above and below it are face.
    EXPECT_EQ (opaque (image.getPixelAt (112, 41)), PixelChecks::face);
    EXPECT_EQ (opaque (image.getPixelAt (112, 98)), PixelChecks::face);
    EXPECT_NE (opaque (image.getPixelAt (112, 70)), PixelChecks::face);

    // The button's hit test refuses every point of the picture.
    juce::Component& button = picture();
    for (int y = 0; y < button.getHeight(); y += 3)
        for (int x = 0; x < button.getWidth(); x += 3)
            ASSERT_FALSE (button.hitTest (x, y)) << x << "," << y;

    panel.setVisible (true); // hit-testing only finds visible components
    EXPECT_EQ (panel.getComponentAt (112, 70), &panel);
}

TEST_F (InfoPanel, CaptionsThatFitAreNotCutShort)
{
    // Drawn with their trailing blanks, "Manufacturer:" and "Firmware
    // version:" would overrun their 130-pixel boxes and end in "...".
    const auto image = render();
    const auto hasWhite = [&] (juce::Rectangle<int> box) { return PixelChecks::hasWhite (image, box); };

    EXPECT_TRUE (hasWhite ({20, 120, 60, 30}));
    EXPECT_FALSE (hasWhite ({125, 120, 25, 30}));
    EXPECT_FALSE (hasWhite ({135, 180, 15, 30}));
}
