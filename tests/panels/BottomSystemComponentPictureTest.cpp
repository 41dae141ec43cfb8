/*
 * Renders the system-settings panel on its own and checks sampled pixels. These cover the face
 * colour, the grey outline, the bright line under the title, the black combo boxes and where the
 * combo chevron sits.
 */
#include <gtest/gtest.h>

#include "panels/BottomSystemComponent.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/SavePicture.h"

namespace
{

juce::Colour opaque (juce::Colour c)
{
    // Replaces alpha so blended pixels compare by colour alone.
    return c.withAlpha (1.0f);
}
} // namespace

TEST (BottomSystemComponentPicture, FaceTitleLineAndBlackCombos)
{
    BottomSystemComponent panel;
    panel.setSize (225, 298);
    // Lets the start-up notifications run before the label is set and the panel drawn.
    pumpMessages (20);
    panel.setLabelSL ("48k Hz");

    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    savePicture (image, "inpanel-system.png");

    EXPECT_EQ (opaque (image.getPixelAt (10, 260)), PixelChecks::face);
    EXPECT_EQ (opaque (image.getPixelAt (0, 150)), juce::Colours::grey) << "outline";
    EXPECT_GT (image.getPixelAt (100, 30).getBrightness(), PixelChecks::face.getBrightness() + 0.1f)
        << "line under the title";
    EXPECT_EQ (opaque (image.getPixelAt (100, 36)), PixelChecks::face);

    // The three shown combos are black boxes; left of their centred text.
    for (int y : {40, 120, 160})
        EXPECT_EQ (opaque (image.getPixelAt (120 + 6, y + 12)), juce::Colours::black) << "combo at y " << y;

    // The chevron sits 15 pixels from the right edge of the box, not 20.
    const int boxRight = 120 + 100, mid = 40 + 12;
    // The chevron's brightness shows 15 pixels in from the box's right edge, while 5 pixels in is
    // still plain black box.
    EXPECT_GT (image.getPixelAt (boxRight - 15, mid + 2).getBrightness(), 0.3f);
    EXPECT_EQ (opaque (image.getPixelAt (boxRight - 5, mid + 2)), juce::Colours::black);
}
