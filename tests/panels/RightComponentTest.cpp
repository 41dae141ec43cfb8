#include <gtest/gtest.h>

#include "tests/support/PixelChecks.h"

#include "lookandfeel/MeterDrawing.h"
#include "panels/RightComponent.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RightComponentParts.h"
#include "tests/support/SavePicture.h"

#include <limits>

namespace
{
const juce::Colour darkGreen{juce::Colours::darkgreen};
const juce::Colour meterGreen{0, 136, 43};
const juce::Colour meterOrange{222, 106, 16};

// The output panel at its size in the window, with no unit chosen, so
// nothing it sends leaves the process.
struct OutputPanel : ::testing::Test
{
    OutputPanel()
    {
        panel.setBounds (0, 0, 128, 358);
        pumpMessages (20); // the start-up combo notification
    }

    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    RightComponent panel;
    RightComponentParts parts{panel};
};

juce::Colour opaque (juce::Colour c)
{
    return c.withAlpha ((juce::uint8)255);
}
} // namespace

TEST_F (OutputPanel, IsBuiltAsTheUserFirstSeesIt)
{
    EXPECT_TRUE (RightComponent::mute);
    EXPECT_TRUE (RightComponent::onoff);
    EXPECT_TRUE (panel.getMuteStatus());
    EXPECT_TRUE (panel.getByPassStatus());
    EXPECT_EQ (panel.getAnalogComboValue(), 0);
    EXPECT_EQ (panel.getMasterSliderValue(), 0.0f);

    EXPECT_EQ (parts.combo.getNumItems(), 2);
    EXPECT_EQ (parts.combo.getItemText (0), "ANALOG");
    EXPECT_EQ (parts.combo.getItemText (1), "AES/EBU");
    EXPECT_EQ (parts.combo.getText(), "ANALOG");

    EXPECT_EQ (parts.bypass.getButtonText(), "BYPASS");
    EXPECT_EQ (parts.mute.getButtonText(), "MUTE");
    EXPECT_EQ (parts.bypass.findColour (juce::TextButton::buttonColourId), PixelChecks::activeRed);
    EXPECT_EQ (parts.mute.findColour (juce::TextButton::buttonColourId), PixelChecks::activeRed);
    EXPECT_FALSE (parts.bypass.getClickingTogglesState());

    for (auto* meter : {&parts.meter1, &parts.meter2})
    {
        EXPECT_EQ (meter->getMinimum(), -60.0);
        EXPECT_EQ (meter->getMaximum(), 0.0);
        EXPECT_EQ (meter->getInterval(), 0.0);
        EXPECT_EQ (meter->getSliderStyle(), juce::Slider::LinearBarVertical);
        EXPECT_EQ (meter->getValue(), 0.0);
        bool clicks = true, childClicks = true;
        meter->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
    }

    EXPECT_EQ (parts.master.getMinimum(), -60.0);
    EXPECT_EQ (parts.master.getMaximum(), 6.0);
    EXPECT_EQ (parts.master.getInterval(), 1.0);
    EXPECT_EQ (parts.master.getSliderStyle(), juce::Slider::LinearVertical);
}

TEST_F (OutputPanel, WidgetsSitAtTheirFixedRectangles)
{
    const struct
    {
        juce::Component* widget;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {&parts.combo, {15, 5, 90, 20}},    {&parts.bypass, {5, 330, 65, 25}},  {&parts.mute, {73, 330, 50, 25}},
        {&parts.meter1, {14, 35, 10, 263}}, {&parts.meter2, {25, 35, 10, 263}}, {&parts.master, {80, 25, 24, 283}},
    };

    // Independent of the panel's size.
    for (auto size : {juce::Point<int> (128, 358), juce::Point<int> (300, 500)})
    {
        panel.setSize (size.x, size.y);

        for (auto& c : cases)
            EXPECT_EQ (c.widget->getBounds(), c.bounds) << c.widget->getBounds().toString();
    }
}

TEST_F (OutputPanel, PictureShowsFaceScaleAndEngagedButtons)
{
    const auto image = render();
    savePicture (image, "output-at-start.png");

    EXPECT_EQ (opaque (image.getPixelAt (8, 150)), PixelChecks::face);
    EXPECT_EQ (opaque (image.getPixelAt (0, 150)), juce::Colour (juce::Colours::grey));
    EXPECT_EQ (opaque (image.getPixelAt (64, 0)), juce::Colour (juce::Colours::grey));

    // Both buttons start engaged, in active red at full saturation.
    EXPECT_EQ (opaque (image.getPixelAt (10, 342)), PixelChecks::activeRed);
    EXPECT_EQ (opaque (image.getPixelAt (78, 342)), PixelChecks::activeRed);

    // The 17 ticks, white over the face at y 36 + 16.25 i, from x 35 to 40;
    // between two ticks the face shows.
    for (int i = 0; i <= 16; ++i)
    {
        const auto y = (int)(36.0f + 16.25f * (float)i);
        EXPECT_GT (image.getPixelAt (37, y).getBrightness(), PixelChecks::face.getBrightness() + 0.15f) << i;
    }

    EXPECT_EQ (opaque (image.getPixelAt (37, 44)), PixelChecks::face);

    // Scale labels at x 45: something white in the "0" box and the "-60" box.
    const auto hasWhite = [&] (juce::Rectangle<int> box) { return PixelChecks::hasWhite (image, box); };

    EXPECT_TRUE (hasWhite ({45, 32, 30, 10}));
    EXPECT_TRUE (hasWhite ({45, 292, 35, 10}));
    EXPECT_TRUE (hasWhite ({15, 300, 50, 25})); // "LEVEL"
    EXPECT_TRUE (hasWhite ({70, 300, 58, 25})); // "MASTER"
    EXPECT_FALSE (hasWhite ({45, 44, 30, 10})); // between two labels
}

TEST_F (OutputPanel, DisplaySettersShowReleasedStateInDarkGreen)
{
    panel.setMuteStatus (false);
    panel.setByPassStatus_1 (true);

    EXPECT_FALSE (panel.getMuteStatus());
    EXPECT_FALSE (panel.getByPassStatus());
    EXPECT_EQ (parts.bypass.getButtonText(), "PROCESS");
    EXPECT_EQ (parts.mute.getButtonText(), "MUTE");

    const auto image = render();
    savePicture (image, "output-released.png");
    EXPECT_EQ (opaque (image.getPixelAt (10, 342)), darkGreen);
    EXPECT_EQ (opaque (image.getPixelAt (78, 342)), darkGreen);

    panel.setMuteStatus (true);
    panel.setByPassStatus_1 (false);
    EXPECT_TRUE (panel.getMuteStatus());
    EXPECT_TRUE (panel.getByPassStatus());
    EXPECT_EQ (parts.bypass.getButtonText(), "BYPASS");
    EXPECT_EQ (parts.mute.getButtonText(), "MUTE");
    EXPECT_EQ (parts.bypass.findColour (juce::TextButton::buttonColourId), PixelChecks::activeRed);
}

TEST_F (OutputPanel, MetersShowTheLevelUnderTheCover)
{
    // Meter 1 at the middle of its range: the cover ends at 35 + 1 + 130.5;
    // meter 2 at the bottom: the whole scale.
    panel.setLevelSliderValue (-30.0f, -60.0f, -45.0f, -60.0f);
    EXPECT_EQ (parts.meter1.getValue(), -30.0);
    EXPECT_EQ (parts.meter2.getValue(), -60.0);

    const auto image = render();
    savePicture (image, "output-meters.png");

    EXPECT_LT (image.getPixelAt (18, 160).getBrightness(), 0.25f);
    EXPECT_EQ (opaque (image.getPixelAt (18, 172)), meterGreen);
    EXPECT_EQ (opaque (image.getPixelAt (29, 100)), meterOrange);

    // The peak of meter 1 (-45, louder than the level) marks row
    // 36 + 0.25 * 261 = 101, in the orange zone, inside the cover.
    EXPECT_EQ (opaque (image.getPixelAt (18, 101)), meterOrange);
    EXPECT_LT (image.getPixelAt (18, 95).getBrightness(), 0.25f);
}

TEST_F (OutputPanel, MeterValuesOutOfRangeAreClampedAndNoNumberIsIgnored)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    const struct
    {
        float level1, level2;
        double shown1, shown2;
    } cases[] = {
        {3.0f, -100.0f, 0.0, -60.0},
        {-inf, inf, -60.0, 0.0},
        {-12.5f, -0.25f, -12.5, -0.25},
        {nan, -5.0f, -12.5, -0.25}, // kept as they were
    };

    for (auto c : cases)
    {
        panel.setLevelSliderValue (c.level1, c.level2, -60.0f, -60.0f);
        EXPECT_EQ (parts.meter1.getValue(), c.shown1) << c.level1;
        EXPECT_EQ (parts.meter2.getValue(), c.shown2) << c.level2;
    }

    panel.setLevelSliderValue (-10.0f, -10.0f, -1000.0f, nan);
    EXPECT_EQ (parts.meter1.getValue(), -12.5);
    render(); // draws with whatever peak is held
}

TEST_F (OutputPanel, MasterFaderClampsAndRoundsHalfUp)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    const struct
    {
        float dB;
        float shown;
    } cases[] = {
        {3.4f, 3.0f},       {3.5f, 4.0f}, {-3.5f, -3.0f}, {-3.6f, -4.0f},   {6.0f, 6.0f},  {100.0f, 6.0f},
        {-1000.0f, -60.0f}, {inf, 6.0f},  {-inf, -60.0f}, {-59.5f, -59.0f}, {nan, -59.0f}, // ignored
    };

    for (auto c : cases)
    {
        panel.setMasterSliderValue (c.dB);
        EXPECT_EQ (panel.getMasterSliderValue(), c.shown) << c.dB;
    }

    pumpMessages (20);
}

TEST_F (OutputPanel, InputChoiceOutsideTheTwoShowsNoItem)
{
    const struct
    {
        int input;
        int shown;
        const char* text;
    } cases[] = {
        {1, 1, "AES/EBU"},
        {2, -1, ""},
        {0, 0, "ANALOG"},
        {-1, -1, ""},
        {std::numeric_limits<int>::max(), -1, ""},
        {std::numeric_limits<int>::min(), -1, ""},
        {1, 1, "AES/EBU"},
    };

    for (auto c : cases)
    {
        panel.setAnalogComboValue (c.input);
        EXPECT_EQ (panel.getAnalogComboValue(), c.shown) << c.input;
        EXPECT_EQ (parts.combo.getText(), c.text) << c.input;
    }

    pumpMessages (20);
}

// A child of a widget that notes each change of the look it inherits. It
// stays with the test when its widget goes.
struct LookWatcher : juce::Component
{
    void lookAndFeelChanged() override { lastSeen = &getLookAndFeel(); }
    juce::LookAndFeel* lastSeen = nullptr;
};

TEST (OutputPanelLooks, EveryWidgetLeavesItsLookBeforeThePanelGoes)
{
    auto panel = std::make_unique<RightComponent>();
    RightComponentParts parts (*panel);
    juce::Component* widgets[] = {&parts.combo,  &parts.bypass, &parts.mute,
                                  &parts.meter1, &parts.meter2, &parts.master};
    LookWatcher watchers[6];

    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_NE (&widgets[i]->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel()) << i;
        widgets[i]->addChildComponent (watchers[i]);
        watchers[i].lastSeen = nullptr;
    }

    // The looks go with the panel, the widgets too: each widget must have
    // been set back to the default look on the way, while the panel's own
    // looks were still there.
    panel.reset();

    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (watchers[i].lastSeen, &juce::LookAndFeel::getDefaultLookAndFeel()) << i;
}
