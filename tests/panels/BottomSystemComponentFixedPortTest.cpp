/*
 * Checks, through the whole main view with a unit attached, which commands the system-settings
 * panel sends when its combos change, and how the LFE FORMAT choice restyles the output-band
 * panel. The fixture's sent() filters the device's commands to this panel's prefixes. The
 * step-by-step expectations rely on each call returning only what the previous step produced.
 * expectBands compares every band widget and frequency label against an expected pattern. Tests
 * that expect commands call connect() first, and the start-up test expects an empty drain without
 * it.
 */
#include <gtest/gtest.h>

#include "tests/support/MainViewWithUnit.h"
#include "tests/support/SavePicture.h"
#include "tests/support/SentCommands.h"

#include <functional>

namespace
{
// What the system-settings panel sends from the whole main view.
class SystemPanelWire : public MainViewWithUnit
{
protected:
    // Everything this panel sends, the measurement reset's P,N included.
    juce::StringArray sent() { return sentCommands (device, "FO AP CS SC PN"); }

    // The output-band panel as the LFE FORMAT leaves it: for each band 1..4,
    // "in use" (green indicator, right meter, fader and mute enabled) or not,
    // checked widget by widget; then the three labels' editability.
    void expectBands (std::array<bool, 4> inUse, std::array<bool, 3> editable)
    {
        // The arrays below line up index by index, so entry i of each belongs to band i + 1.
        auto& b = view.bottomPanelComponent;
        CustomButton* indicators[] = {b.outputIndicator1.get(), b.outputIndicator2.get(), b.outputIndicator3.get(),
                                      b.outputIndicator4.get()};
        CustomButton* mutes[] = {b.bandMute1.get(), b.bandMute2.get(), b.bandMute3.get(), b.bandMute4.get()};
        juce::Slider* rightMeters[] = {&b.rightMeter1, &b.rightMeter2, &b.rightMeter3, &b.rightMeter4};
        juce::Slider* leftMeters[] = {&b.leftMeter1, &b.leftMeter2, &b.leftMeter3, &b.leftMeter4};
        juce::Slider* faders[] = {&b.levelFader1, &b.levelFader2, &b.levelFader3, &b.levelFader4};
        // The fader track colours do not follow the mode: band 3 is black and the others grey in
        // every call, so a restyle must leave them as they are.
        const juce::Colour tracks[] = {juce::Colours::grey, juce::Colours::grey, juce::Colours::black,
                                       juce::Colours::grey};

        for (size_t i = 0; i < 4; ++i)
        {
            // Tags each failure with its band number, since one call checks all four bands.
            SCOPED_TRACE ("band " + std::to_string (i + 1));
            EXPECT_EQ (indicators[i]->fillColour, inUse[i] ? juce::Colours::green : juce::Colours::darkgrey);
            EXPECT_EQ (rightMeters[i]->isEnabled(), inUse[i]);
            EXPECT_EQ (faders[i]->isEnabled(), inUse[i]);
            EXPECT_EQ (mutes[i]->isEnabled(), inUse[i]);
            // Only the right meter, fader and mute follow inUse; the left meters stay enabled in
            // every mode.
            EXPECT_TRUE (leftMeters[i]->isEnabled());
            EXPECT_EQ (faders[i]->findColour (juce::Slider::trackColourId), tracks[i]);
        }

        // Only three labels exist for four bands, each checked for single-click editability.
        juce::Label* labels[] = {&b.freq1Label, &b.freq2Label, &b.freq3Label};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (labels[i]->isEditableOnSingleClick(), editable[i]) << "freq" << i + 1 << "Label";
    }

    BottomSystemComponent& panel = view.bottomSystemComponent;
};
} // namespace

TEST_F (SystemPanelWire, StartUpAppliesMainToTheOutputBandsAndSendsNothing)
{
    // With no connect() call, nothing has reached the device by the time start-up ends.
    EXPECT_TRUE (device.drain (50).empty());
    EXPECT_EQ (BottomSystemComponent::getMyMode(), 1);
    // Only band 2 is in use and no label is editable, the same look the MAIN step gives later.
    expectBands ({false, true, false, false}, {false, false, false});
}

TEST_F (SystemPanelWire, LfeFormatChoicesSendFOAndRestyleTheBands)
{
    connect();

    // id goes to setComboSubValue, commands is the expected output joined with ", ", and mode is
    // what getMyMode() must then return.
    struct Step
    {
        int id;
        const char* commands;
        int mode;
        std::array<bool, 4> inUse;
        std::array<bool, 3> editable;
    };

    // Steps run in order on one panel, so each starts from the previous look. Repeating id 4 sends
    // nothing, and id 0 (no item) sends only "PN 0" and keeps mode 4 with the 2-WAY look. Id 5
    // gives mode 6, not 5.
    const Step steps[] = {
        {5, "FO 5, PN 0", 6, {true, true, true, false}, {true, true, false}},     // 3-WAY
        {2, "FO 12, PN 0", 2, {true, true, false, false}, {true, false, false}},  // MAIN+1 SUB
        {3, "FO 4, PN 0", 3, {true, true, false, false}, {true, false, false}},   // same look
        {4, "FO 1, PN 0", 4, {false, true, true, false}, {true, true, false}},    // 2-WAY
        {4, "", 4, {false, true, true, false}, {true, true, false}},              // unchanged: nothing
        {0, "PN 0", 4, {false, true, true, false}, {true, true, false}},          // no item: look kept
        {1, "FO 0, PN 0", 1, {false, true, false, false}, {false, false, false}}, // MAIN
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE ("id " + std::to_string (s.id));
        panel.setComboSubValue (s.id);
        // Joining into one string lets an empty list compare as "", which is what the unchanged
        // step expects.
        EXPECT_EQ (sent().joinIntoString (", ").toStdString(), std::string (s.commands));
        EXPECT_EQ (BottomSystemComponent::getMyMode(), s.mode);
        expectBands (s.inUse, s.editable);
    }
}

TEST_F (SystemPanelWire, FilterTapAndClockSourceChoicesSendTheirCommands)
{
    connect();

    // Repeating a value sends nothing. Clock id 1 sends two commands, "CS 1" then "SC 1". Clock id
    // 2 has no item and sends nothing. The stereo-format setter and setLabelSL never send.
    const std::pair<std::function<void()>, juce::StringArray> steps[] = {
        {[&] { panel.setComboFilterValue (3); }, juce::StringArray ({"AP 1024"})},
        {[&] { panel.setComboFilterValue (9); }, juce::StringArray ({"AP 0"})},
        {[&] { panel.setComboFilterValue (9); }, {}},
        {[&] { panel.setComboFilterValue (1); }, juce::StringArray ({"AP 256"})},
        {[&] { panel.setComboFilterValue (1); }, {}},
        {[&] { panel.setComboCSValue (6); }, juce::StringArray ({"CS 3"})},
        {[&] { panel.setComboCSValue (1); }, juce::StringArray ({"CS 1", "SC 1"})},
        {[&] { panel.setComboCSValue (1); }, {}},
        {[&] { panel.setComboCSValue (5); }, juce::StringArray ({"CS 2"})},
        {[&] { panel.setComboCSValue (2); }, {}},
        {[&] { panel.setComboSFValue (2); }, {}},
        {[&] { panel.setLabelSL ("96k Hz"); }, {}},
    };

    int n = 0;
    for (const auto& [act, expected] : steps)
    {
        act();
        EXPECT_EQ (sent(), expected) << "step " << n++;
    }

    // The last clock id, 2, has no item, so the getter returns 0. The stereo choice of 2 holds
    // even though it sent nothing.
    EXPECT_EQ (panel.getComboCSValue(), 0);
    EXPECT_EQ (panel.getComboSFValue(), 2);
    EXPECT_EQ (panel.getComboFilterValue(), 1);
}

// The indicators as drawn: green for a band in use, dark grey for one not.
TEST_F (SystemPanelWire, OutputIndicatorsAreDrawnGreenForTheBandsInUse)
{
    auto& bands = view.bottomPanelComponent;
    // X offsets of the four indicators within the band panel snapshot; band 4 sits at the left
    // edge.
    const int columnOf[] = {84, 169, 254, 0}; // bands 1, 2, 3, 4 (w = 339)

    const auto indicatorColours = [&] (const char* png)
    {
        const auto image = bands.createComponentSnapshot (bands.getLocalBounds(), true, 1.0f);
        savePicture (image, png);

        // Inside the rounded body, above the text.
        std::array<juce::Colour, 4> colours;
        for (size_t k = 0; k < 4; ++k)
            colours[k] = image.getPixelAt (columnOf[k] + 5 + 3, 260 + 3).withAlpha (1.0f);
        return colours;
    };

    const auto g = juce::Colours::green, d = juce::Colours::darkgrey;
    EXPECT_EQ (indicatorColours ("inpanel-bands-main.png"), (std::array<juce::Colour, 4>{d, g, d, d}));

    panel.setComboSubValue (5);
    // Runs pending notifications so the restyle is drawn before the next snapshot.
    pumpMessages (50);
    EXPECT_EQ (indicatorColours ("inpanel-bands-3way.png"), (std::array<juce::Colour, 4>{g, g, g, d}));

    // Saved for inspection only; nothing is asserted on this picture.
    savePicture (view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f), "inpanel-mainview-3way.png");
}
