/*
 * Checks the output-band panel on its own, with no unit address set, so any command it makes is
 * dropped. The tests cover its state as built, where each band's widgets are placed, how level
 * setters clamp, round and store, how crossover labels parse into frequencies, how meter input is
 * clamped, and the painted pixels. The fixture gives the panel its window size in its constructor,
 * and render() snapshots it at scale 1 for pixel checks; some pictures are also saved to disk.
 * Frequencies, levels and mutes live in static members that every panel shares, and the first test
 * shows that a new panel resets them.
 */
#include <gtest/gtest.h>

#include "panels/BottomPanelComponent.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/SavePicture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// Expected fill of the two editable crossover labels and of the pointers painted beneath them.
const juce::Colour labelBlue{40, 107, 179};

// A panel at its size in the window, as the main view places it.
struct OutputBandPanel : ::testing::Test
{
    OutputBandPanel() { panel.setBounds (0, 0, 339, 298); }

    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    BottomPanelComponent panel;
};

juce::Colour opaque (juce::Colour c)
{
    // Snapshot pixels may carry alpha; forcing it to 255 lets them compare equal to opaque
    // colours.
    return c.withAlpha ((juce::uint8)255);
}
} // namespace

TEST_F (OutputBandPanel, StartsWithItsStaticsAndWidgetsAsBuilt)
{
    // Writes the shared statics before building a second panel; the checks below expect that
    // panel's constructor to put levels back to 0 and mutes to false.
    BottomPanelComponent::level1 = BottomPanelComponent::level7 = 9.0f;
    BottomPanelComponent::m2mute = true;
    BottomPanelComponent other;

    EXPECT_EQ (other.getFreq1(), 50);
    EXPECT_EQ (other.getFreq2(), 500);
    // The third frequency starts at 0 and its label stays empty.
    EXPECT_EQ (other.getFreq3(), 0);

    for (auto get : {&BottomPanelComponent::getSliderValueLevel1, &BottomPanelComponent::getSliderValueLevel3,
                     &BottomPanelComponent::getSliderValueLevel5, &BottomPanelComponent::getSliderValueLevel7})
        EXPECT_EQ ((other.*get)(), 0.0f);

    for (auto get : {&BottomPanelComponent::getM1Mute, &BottomPanelComponent::getM2Mute,
                     &BottomPanelComponent::getM3Mute, &BottomPanelComponent::getM4Mute})
        EXPECT_FALSE ((other.*get)());

    // Meters only display: range -60 to 0 with no step, no text box and no mouse clicks, drawn by
    // meterLook.
    const juce::Slider* meters[] = {&other.rightMeter1, &other.rightMeter2, &other.rightMeter3, &other.rightMeter4,
                                    &other.leftMeter1,  &other.leftMeter2,  &other.leftMeter3,  &other.leftMeter4};
    for (auto* m : meters)
    {
        EXPECT_EQ (m->getMinimum(), -60.0);
        EXPECT_EQ (m->getMaximum(), 0.0);
        EXPECT_EQ (m->getInterval(), 0.0);
        EXPECT_EQ (m->getSliderStyle(), juce::Slider::LinearBarVertical);
        EXPECT_EQ (m->getTextBoxPosition(), juce::Slider::NoTextBox);
        bool clicks = true, childClicks = true;
        m->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (childClicks);
        EXPECT_EQ (m->getValue(), 0.0);
        EXPECT_EQ (&m->getLookAndFeel(), &other.meterLook);
        EXPECT_EQ (m->findColour (juce::Slider::thumbColourId), juce::Colours::black.withAlpha (0.95f));
        EXPECT_TRUE (m->isEnabled());
    }

    // Faders run from -45 to 15 in whole steps, which is the range and rounding the level setters
    // end up with.
    const juce::Slider* faders[] = {&other.levelFader1, &other.levelFader2, &other.levelFader3, &other.levelFader4};
    for (auto* f : faders)
    {
        EXPECT_EQ (f->getMinimum(), -45.0);
        EXPECT_EQ (f->getMaximum(), 15.0);
        EXPECT_EQ (f->getInterval(), 1.0);
        EXPECT_EQ (f->getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ (f->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (f->getValue(), 0.0);
        EXPECT_EQ (f->findColour (juce::Slider::trackColourId), juce::Colours::black);
        EXPECT_EQ (&f->getLookAndFeel(), &other.sliderLook);
        EXPECT_TRUE (f->isEnabled());
    }

    // Band 4's indicator has a blank caption, unlike the other three.
    const std::pair<CustomButton*, const char*> indicators[] = {{other.outputIndicator1.get(), "OUTPUT 6-5"},
                                                                {other.outputIndicator2.get(), "OUTPUT 4-3"},
                                                                {other.outputIndicator3.get(), "OUTPUT 2-1"},
                                                                {other.outputIndicator4.get(), " "}};
    for (auto [indicator, text] : indicators)
    {
        EXPECT_EQ (indicator->getButtonText(), text);
        EXPECT_EQ (indicator->fillColour, juce::Colours::grey);
        EXPECT_EQ (indicator->textColour, juce::Colours::white);
    }

    for (auto* mute : {other.bandMute1.get(), other.bandMute2.get(), other.bandMute3.get(), other.bandMute4.get()})
    {
        EXPECT_EQ (mute->getButtonText(), "M");
        EXPECT_EQ (mute->fillColour, juce::Colours::green);
        EXPECT_FALSE (mute->state);
        EXPECT_TRUE (mute->isEnabled());
    }

    EXPECT_EQ (other.freq1Label.getText(), "50");
    EXPECT_EQ (other.freq2Label.getText(), "500");
    EXPECT_EQ (other.freq3Label.getText(), "");
    EXPECT_TRUE (other.freq1Label.isEditableOnSingleClick());
    EXPECT_TRUE (other.freq2Label.isEditableOnSingleClick());
    EXPECT_FALSE (other.freq3Label.isEditable());
    EXPECT_EQ (other.freq1Label.findColour (juce::Label::backgroundColourId), labelBlue);
    EXPECT_EQ (other.freq2Label.findColour (juce::Label::textColourId), juce::Colours::white);
}

TEST_F (OutputBandPanel, LaysOutEveryBandAtItsColumn)
{
    // Columns start at x 5, 89, 174 and 259. Within a column the two meters sit 0 and 9 pixels in,
    // the fader 51 pixels in, and the indicator along the bottom. The mute is 25 pixels in for
    // bands 1 to 3 but 20 pixels in for band 4.
    const std::pair<juce::Component*, juce::Rectangle<int>> cells[] = {
        // band 4, the leftmost column
        {&panel.leftMeter4, {5, 49, 8, 203}},
        {&panel.rightMeter4, {14, 49, 8, 203}},
        {&panel.levelFader4, {56, 40, 24, 220}},
        {panel.outputIndicator4.get(), {5, 260, 75, 30}},
        {panel.bandMute4.get(), {25, 20, 20, 20}},
        // band 1, SUBWOOFER
        {&panel.leftMeter1, {89, 49, 8, 203}},
        {&panel.rightMeter1, {98, 49, 8, 203}},
        {&panel.levelFader1, {140, 40, 24, 220}},
        {panel.outputIndicator1.get(), {89, 260, 75, 30}},
        {panel.bandMute1.get(), {114, 20, 20, 20}},
        // band 2, MAIN/WOOFER
        {&panel.leftMeter2, {174, 49, 8, 203}},
        {&panel.rightMeter2, {183, 49, 8, 203}},
        {&panel.levelFader2, {225, 40, 24, 220}},
        {panel.outputIndicator2.get(), {174, 260, 75, 30}},
        {panel.bandMute2.get(), {199, 20, 20, 20}},
        // band 3, TWEETER
        {&panel.leftMeter3, {259, 49, 8, 203}},
        {&panel.rightMeter3, {268, 49, 8, 203}},
        {&panel.levelFader3, {310, 40, 24, 220}},
        {panel.outputIndicator3.get(), {259, 260, 75, 30}},
        {panel.bandMute3.get(), {289, 20, 20, 20}},
        // crossover labels
        {&panel.freq3Label, {59, 20, 50, 15}},
        {&panel.freq1Label, {144, 20, 50, 15}},
        {&panel.freq2Label, {229, 20, 50, 15}},
    };

    // The component's name in the failure message tells which bound was wrong.
    for (const auto& [component, expected] : cells)
        EXPECT_EQ (component->getBounds(), expected) << component->getName();
}

// Commands are dropped here (no unit chosen); what goes out is checked in the
// network tests.
TEST_F (OutputBandPanel, LevelSettersClampAndRoundOnceTheNotificationHasRun)
{
    using Setter = void (BottomPanelComponent::*) (float);
    using Getter = float (BottomPanelComponent::*)();

    // The fader rounds to the nearest whole number and clamps: -3.4 becomes -3, -3.6 becomes -4,
    // both 14.6 and 40 become 15, 2.5 becomes 3, -100 becomes -45 and infinity becomes 15.
    const struct
    {
        Setter set;
        Getter get;
        juce::Slider* fader;
        float in, shown;
    } cases[] = {
        {&BottomPanelComponent::setSliderValueLevel1, &BottomPanelComponent::getSliderValueLevel1, &panel.levelFader1,
         -3.4f, -3.0f},
        {&BottomPanelComponent::setSliderValueLevel1, &BottomPanelComponent::getSliderValueLevel1, &panel.levelFader1,
         -3.6f, -4.0f},
        {&BottomPanelComponent::setSliderValueLevel3, &BottomPanelComponent::getSliderValueLevel3, &panel.levelFader2,
         40.0f, 15.0f},
        {&BottomPanelComponent::setSliderValueLevel3, &BottomPanelComponent::getSliderValueLevel3, &panel.levelFader2,
         14.6f, 15.0f},
        {&BottomPanelComponent::setSliderValueLevel5, &BottomPanelComponent::getSliderValueLevel5, &panel.levelFader3,
         -100.0f, -45.0f},
        {&BottomPanelComponent::setSliderValueLevel5, &BottomPanelComponent::getSliderValueLevel5, &panel.levelFader3,
         2.5f, 3.0f},
        {&BottomPanelComponent::setSliderValueLevel7, &BottomPanelComponent::getSliderValueLevel7, &panel.levelFader4,
         -12.2f, -12.0f},
        {&BottomPanelComponent::setSliderValueLevel7, &BottomPanelComponent::getSliderValueLevel7, &panel.levelFader4,
         std::numeric_limits<float>::infinity(), 15.0f},
    };

    for (const auto& c : cases)
    {
        const auto before = (panel.*c.get)();
        (panel.*c.set) (c.in);
        // The fader shows the new value straight away.
        EXPECT_EQ (c.fader->getValue(), c.shown) << c.in;
        // The stored level is written by an asynchronous notification, so the getter returns the
        // old value until the loop runs.
        EXPECT_EQ ((panel.*c.get)(), before) << "stored before the notification ran: " << c.in;
        pumpMessages();
        // Once the loop has run, the getter agrees with the fader.
        EXPECT_EQ ((panel.*c.get)(), c.shown) << c.in;
    }
}

TEST_F (OutputBandPanel, ALevelThatIsNotANumberLeavesTheFader)
{
    panel.setSliderValueLevel3 (-7.0f);
    pumpMessages();
    // NaN never reaches the fader, so neither the fader nor the stored level moves from -7.
    panel.setSliderValueLevel3 (std::numeric_limits<float>::quiet_NaN());
    pumpMessages();
    EXPECT_EQ (panel.levelFader2.getValue(), -7.0);
    EXPECT_EQ (panel.getSliderValueLevel3(), -7.0f);
}

TEST_F (OutputBandPanel, CrossoverLabelsSetTheirFrequencies)
{
    const struct
    {
        juce::Label* label;
        // The frequencies are static members, read through lambdas so that one field can hold a
        // different getter for each label.
        std::function<int()> get;
        const char* text;
        int hz;
    } cases[] = {
        {&panel.freq1Label, [] { return BottomPanelComponent::freq1; }, "1200", 1200},
        {&panel.freq1Label, [] { return BottomPanelComponent::freq1; }, "letters", 0},
        {&panel.freq2Label, [] { return BottomPanelComponent::freq2; }, " 3500Hz", 3500},
        {&panel.freq2Label, [] { return BottomPanelComponent::freq2; }, "", 0},
        {&panel.freq3Label, [] { return BottomPanelComponent::freq3; }, "70", 70},
        {&panel.freq3Label, [] { return BottomPanelComponent::freq3; }, "x", 0},
    };

    for (const auto& c : cases)
    {
        // Each label's text is read as a leading integer, with leading spaces skipped and trailing
        // letters ignored: " 3500Hz" gives 3500, while "letters", "" and "x" give 0. The third
        // label is not editable, but text set with a notification still updates freq3.
        c.label->setText (c.text, juce::sendNotification);
        EXPECT_EQ (c.get(), c.hz) << c.text;
    }
}

TEST_F (OutputBandPanel, TypingIntoTheFirstLabelStoresTheNumberAtOnce)
{
    // The editor takes the keyboard focus, which needs the panel on screen.
    panel.setVisible (true);
    panel.addToDesktop (0);

    for (auto [typed, hz] : {std::pair ("1200", 1200), std::pair ("abc", 0), std::pair ("75 Hz", 75)})
    {
        // Opens a fresh editor each round; selectAll makes the typed text replace the previous
        // round's text.
        panel.freq1Label.showEditor();
        auto* editor = panel.freq1Label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->selectAll();
        editor->insertTextAtCaret (typed);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages(); // the editor reports the return key asynchronously
        // Return closes the editor and commits the text, and the frequency follows the text: "abc"
        // gives 0 and "75 Hz" gives 75.
        EXPECT_EQ (panel.freq1Label.getCurrentTextEditor(), nullptr);
        EXPECT_EQ (panel.freq1Label.getText(), typed);
        EXPECT_EQ (panel.getFreq1(), hz) << typed;
    }

    // Takes the panel off the desktop again before the fixture destroys it.
    panel.removeFromDesktop();
}

TEST_F (OutputBandPanel, FrequencySettersShowTheNumber)
{
    // Each setter writes the stored value and the label text together.
    panel.setFreq1 (120);
    panel.setFreq2 (800);
    EXPECT_EQ (panel.freq1Label.getText(), "120");
    EXPECT_EQ (panel.freq2Label.getText(), "800");
    EXPECT_EQ (panel.getFreq1(), 120);
    EXPECT_EQ (panel.getFreq2(), 800);

    // The same number again leaves the text and the value as they are.
    panel.setFreq2 (800);
    EXPECT_EQ (panel.getFreq2(), 800);

    // Band 4 is never in use: the third frequency is kept but not shown.
    panel.setFreq3 (65);
    EXPECT_EQ (panel.getFreq3(), 65);
    EXPECT_EQ (panel.freq3Label.getText(), "");
}

TEST_F (OutputBandPanel, MeterSetterFeedsEachMeterItsLevel)
{
    // Argument n (1-based) carries the level of meter n, argument 8 + n its peak.
    juce::Slider* meters[] = {&panel.leftMeter1, &panel.rightMeter1, &panel.leftMeter2, &panel.rightMeter2,
                              &panel.leftMeter3, &panel.rightMeter3, &panel.leftMeter4, &panel.rightMeter4};

    // Arguments 1 to 8 feed leftMeter1, rightMeter1 and so on through rightMeter4, so meter n
    // (0-based) shows -1 - n; the peaks -11 to -18 leave those values unchanged.
    panel.setLeftVerticalSlierValue (-1, -2, -3, -4, -5, -6, -7, -8, -11, -12, -13, -14, -15, -16, -17, -18);

    for (int n = 0; n < 8; ++n)
        EXPECT_EQ (meters[n]->getValue(), -1.0 - n) << n;
}

TEST_F (OutputBandPanel, MeterLevelsOutsideTheScaleAreClampedAndNonNumbersIgnored)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // Each case sets only leftMeter1's level and peak: 3 clamps to 0, -75 and -infinity clamp to
    // -60, NaN leaves the previous -60, and the final -30 shows that input is still taken after a
    // NaN.
    const struct
    {
        float level, peak;
        double shown;
    } cases[] = {
        {-10.0f, -4.0f, -10.0},  {3.0f, 1.0f, 0.0}, {-75.0f, -90.0f, -60.0},
        {-inf, inf, -60.0},      {nan, nan, -60.0}, // the previous value stays
        {-30.0f, -45.0f, -30.0},
    };

    for (const auto& c : cases)
    {
        // The peak goes in argument 9, the peak slot of the same meter.
        panel.setLeftVerticalSlierValue (c.level, 0, 0, 0, 0, 0, 0, 0, c.peak, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ (panel.leftMeter1.getValue(), c.shown) << c.level;
    }
}

TEST_F (OutputBandPanel, MetersShowTheirLevelUnderTheCoverAndMarkTheirPeak)
{
    // Levels: band 4 silent (all cover), band 1 half way, band 2 full scale;
    // band 3's left meter at -10 with a louder peak at -40.
    panel.setLeftVerticalSlierValue (-30, 0, -75, -60, -10, 0, 0, 3, -30, 0, -75, -60, -40, 0, 0, 3);
    const auto image = render();
    savePicture (image, "bands-meters.png");

    const juce::Colour red (200, 37, 6), orange (222, 106, 16), green (0, 136, 43);
    // The dark cover drawn over the lit scale is told apart by a brightness below 0.3.
    const auto covered = [] (juce::Colour c) { return c.getBrightness() < 0.3f; };

    // Meters are 203 high from y 49; the scale inside runs 201 pixels from y 50.
    const auto at = [&] (int meterX, int yInScale) { return opaque (image.getPixelAt (meterX + 3, 50 + yInScale)); };

    // band 1, left meter at -30: the upper half covered, the lower half lit
    EXPECT_TRUE (covered (at (89, 5)));
    // The at lambda samples 3 pixels in from the meter's left edge. The checks expect the cover to
    // reach 201 × (level + 60) / 60 rows from the top, so -30 covers about 100 rows: row 95 is
    // covered and row 110 is lit.
    EXPECT_TRUE (covered (at (89, 95)));
    EXPECT_EQ (at (89, 110), green);
    EXPECT_EQ (at (89, 195), green);

    // band 2, both meters at -60: nothing covered
    for (int meterX : {174, 183})
    {
        // Both meters are at -60, since -75 was clamped, so the cover has no height and the scale
        // shows red near the top, then orange, then green lower down.
        EXPECT_EQ (at (meterX, 3), red) << meterX;
        EXPECT_EQ (at (meterX, 40), orange) << meterX;
        EXPECT_EQ (at (meterX, 150), green) << meterX;
    }

    // band 4's right meter at +3 (shown as 0) and band 1's right meter at 0: all cover
    for (int meterX : {14, 98})
        for (int y : {3, 100, 195})
            EXPECT_TRUE (covered (at (meterX, y))) << meterX << "," << y;

    // band 3's left meter: cover down to about 5/6 of the scale, and a lit
    // mark in the cover a third of the way down, where a -40 level would end
    EXPECT_TRUE (covered (at (259, 60)));
    // A level of -10 gives about 201 × 50 / 60 ≈ 167 covered rows, which leaves row 190 lit.
    EXPECT_EQ (at (259, 190), green);
    // The peak mark is found by scanning the covered part for lit rows. A peak of -40 puts it at
    // 201 × 20 / 60 = 67, and the test expects it to be two rows high and orange.
    int markRows = 0;
    for (int y = 0; y < 160; ++y)
        if (! covered (at (259, y)))
        {
            ++markRows;
            EXPECT_NEAR (y, 67, 2);
            EXPECT_EQ (at (259, y), orange);
        }
    EXPECT_EQ (markRows, 2);
}

TEST_F (OutputBandPanel, PaintsTheFaceBordersPointersAndScale)
{
    const auto image = render();
    savePicture (image, "bands-panel-at-start.png");

    // face, outline and the three column borders
    EXPECT_EQ (opaque (image.getPixelAt (40, 293)), PixelChecks::face);
    // The outline runs along the last row and the last column of the 339 by 298 bounds.
    EXPECT_EQ (opaque (image.getPixelAt (100, 297)), juce::Colours::grey);
    EXPECT_EQ (opaque (image.getPixelAt (338, 150)), juce::Colours::grey);
    // Column borders sit 5 pixels to the left of each column's start.
    for (int x : {84, 169, 254})
        EXPECT_EQ (opaque (image.getPixelAt (x, 150)), juce::Colours::grey) << x;

    // pointers under the two editable labels, none under the third
    EXPECT_EQ (opaque (image.getPixelAt (169, 35)), labelBlue);
    EXPECT_EQ (opaque (image.getPixelAt (254, 35)), labelBlue);
    EXPECT_EQ (opaque (image.getPixelAt (84, 35)), juce::Colours::grey);
    // Four pixels to the left, at the same height, is face, so the grey at x 84 is the border
    // alone.
    EXPECT_EQ (opaque (image.getPixelAt (80, 35)), PixelChecks::face);

    // ticks at 50, 62, 75 ... 250 in every column, nothing between them
    for (int column : {0, 84, 169, 254})
    {
        // Ticks are 12.5 pixels apart from 50 to 250, rounded down: 50, 62, 75, 87 and on to 237
        // and 250. Row 56, between two ticks, and row 251, past the last tick, show the face.
        for (int y : {50, 62, 75, 87, 237, 250})
            EXPECT_EQ (opaque (image.getPixelAt (column + 27, y)), juce::Colours::white) << column << "," << y;
        EXPECT_EQ (opaque (image.getPixelAt (column + 27, 56)), PixelChecks::face) << column;
        EXPECT_EQ (opaque (image.getPixelAt (column + 27, 251)), PixelChecks::face) << column;
    }

    // crossover labels in blue, the third one bare
    EXPECT_EQ (opaque (image.getPixelAt (146, 22)), labelBlue);
    // The first check lands inside freq1Label, which starts at x 144; the same point inside
    // freq3Label, at x 59, shows the face, so that label has no background.
    EXPECT_EQ (opaque (image.getPixelAt (61, 22)), PixelChecks::face);
}

TEST_F (OutputBandPanel, ShowsMutesAndIndicatorsInTheirColours)
{
    // The 3-WAY style as the system-settings panel gives it: band 4 unused.
    for (auto* indicator : {panel.outputIndicator1.get(), panel.outputIndicator2.get(), panel.outputIndicator3.get()})
        indicator->fillColour = juce::Colours::green;
    // Indicator fills are set directly here; only the disabled mute and the mute setters go
    // through the panel.
    panel.outputIndicator4->fillColour = juce::Colours::darkgrey;
    panel.bandMute4->setEnabled (false);
    panel.setM2Mute (true);
    // setM4Mute still takes effect with the button disabled, so band 4 shows red.
    panel.setM4Mute (true);
    const auto image = render();
    savePicture (image, "bands-three-way-muted.png");

    // Left edge, middle height of each mute button: clear of the "M".
    const struct
    {
        int x;
        juce::Colour fill;
    } mutes[] = {{114, juce::Colours::green},
                 {199, PixelChecks::activeRed},
                 {289, juce::Colours::green},
                 {25, PixelChecks::activeRed}};
    // The offset x + 2 at y 30 hits the middle height of a 20-high button placed at y 20, to the
    // left of its "M".
    for (const auto& m : mutes)
        EXPECT_EQ (opaque (image.getPixelAt (m.x + 2, 30)), m.fill) << m.x;

    // Output indicators: bands 1 to 3 in use, band 4 never.
    const struct
    {
        int x;
        juce::Colour fill;
    } indicators[] = {{89, juce::Colours::green},
                      {174, juce::Colours::green},
                      {259, juce::Colours::green},
                      {5, juce::Colours::darkgrey}};
    for (const auto& i : indicators)
    {
        // The offset x + 37 is the middle of the 75-wide indicator, and y 262 lies just inside its
        // top edge at 260.
        EXPECT_EQ (opaque (image.getPixelAt (i.x + 37, 262)), i.fill) << i.x;
    }
}
