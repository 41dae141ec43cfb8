/*
 * Checks the commands the output-band panel sends over UDP, with a listener on loopback standing
 * in as the unit. SetUp runs the panel's start-up notifications before the current address is set,
 * so those go nowhere, and then empties the listener. TearDown clears the address again. sent()
 * runs the message loop before draining, because level setters store and send from a queued
 * notification. describe and describeAll turn decoded messages into one string that can be
 * compared, and the bandMutes table binds each band to its button, setter and getter so that one
 * loop covers all four bands.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "panels/BottomPanelComponent.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/UdpListener.h"

#include <limits>

namespace
{

// The output-band panel with a unit on loopback that records what it sends.
struct OutputBandPanelWire : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (device.isBound());
        panel.setBounds (0, 0, 339, 298);
        pumpMessages(); // the meters' starting notifications
        sendCommand.setCurrentIpAddr ("127.0.0.1");
        // Throws away anything already received, so each test's first sent() returns only that
        // test's own messages.
        device.drain (20);
    }

    // The sender is a shared global, so clearing the address means later tests run with no unit
    // chosen and their commands are dropped.
    void TearDown() override { sendCommand.setCurrentIpAddr ({}); }

    // Every message the panel sent after the message loop has run.
    std::vector<DecodedMessage> sent()
    {
        pumpMessages();
        return device.drain();
    }

    UdpListener device;
    BottomPanelComponent panel;
};

// "MT 2 1" or "LV 1 -3": letters, then the arguments.
juce::String describe (const DecodedMessage& m)
{
    // The text begins with letters() and then starts at argument index 2, so the first two
    // arguments are left out; float arguments print as floats and all others as ints.
    auto text = m.letters();
    for (size_t i = 2; i < m.args.size(); ++i)
        text << " " << (m.args[i].type == 'f' ? juce::String (m.args[i].f) : juce::String (m.args[i].i));
    return text;
}

// All messages, one line: "MT 2 1 | MT 2 0".
juce::String describeAll (const std::vector<DecodedMessage>& messages)
{
    juce::StringArray texts;
    for (const auto& m : messages)
        texts.add (describe (m));
    return texts.joinIntoString (" | ");
}

struct BandMute
{
    int band;
    CustomButton* (*button) (BottomPanelComponent&);
    void (BottomPanelComponent::*set) (bool);
    bool (BottomPanelComponent::*get)();
};

// Member pointers let one loop body click, set and read any band: band n uses bandMuten, setMnMute
// and getMnMute.
const BandMute bandMutes[] = {
    {1, [] (BottomPanelComponent& p) { return p.bandMute1.get(); }, &BottomPanelComponent::setM1Mute,
     &BottomPanelComponent::getM1Mute},
    {2, [] (BottomPanelComponent& p) { return p.bandMute2.get(); }, &BottomPanelComponent::setM2Mute,
     &BottomPanelComponent::getM2Mute},
    {3, [] (BottomPanelComponent& p) { return p.bandMute3.get(); }, &BottomPanelComponent::setM3Mute,
     &BottomPanelComponent::getM3Mute},
    {4, [] (BottomPanelComponent& p) { return p.bandMute4.get(); }, &BottomPanelComponent::setM4Mute,
     &BottomPanelComponent::getM4Mute},
};
} // namespace

TEST_F (OutputBandPanelWire, EachMuteClickSendsTheNewStateAndShowsIt)
{
    for (const auto& m : bandMutes)
    {
        SCOPED_TRACE ("band " + std::to_string (m.band));
        auto* button = m.button (panel);

        for (bool muted : {true, false})
        {
            button->triggerClick();
            // Each button starts unmuted, so successive clicks alternate true then false; for band
            // 2 that sends "MT 2 1" and then "MT 2 0", one message per click.
            EXPECT_EQ (describeAll (sent()), "MT " + juce::String (m.band) + " " + juce::String ((int)muted));
            EXPECT_EQ (button->state, muted);
            EXPECT_EQ (button->fillColour, muted ? PixelChecks::activeRed : juce::Colours::green);
            EXPECT_EQ ((panel.*m.get)(), muted);
        }
    }
}

TEST_F (OutputBandPanelWire, MuteSettersAlwaysSendChangedOrNot)
{
    for (const auto& m : bandMutes)
    {
        SCOPED_TRACE ("band " + std::to_string (m.band));
        auto* button = m.button (panel);

        // Unmuted already: false still goes out, then true twice.
        for (bool muted : {false, true, true, false})
        {
            (panel.*m.set) (muted);
            // Each setter call sends exactly one message, even when the state does not change, as
            // with the first false and the repeated true.
            EXPECT_EQ (describeAll (sent()), "MT " + juce::String (m.band) + " " + juce::String ((int)muted));
            EXPECT_EQ (button->state, muted);
            EXPECT_EQ (button->fillColour, muted ? PixelChecks::activeRed : juce::Colours::green);
            EXPECT_EQ ((panel.*m.get)(), muted);
        }
    }
}

TEST_F (OutputBandPanelWire, AClickAfterTheSetterTogglesFromTheRestoredState)
{
    panel.setM2Mute (true);
    panel.bandMute2->triggerClick();
    // The setter and the click both send, in that order, and the click flips the restored true
    // back to false.
    EXPECT_EQ (describeAll (sent()), "MT 2 1 | MT 2 0");
    EXPECT_FALSE (panel.getM2Mute());
}

TEST_F (OutputBandPanelWire, ADisabledMuteIgnoresClicksButNotItsSetter)
{
    panel.bandMute4->setEnabled (false); // as the system-settings panel leaves it: band 4 is never in use

    panel.bandMute4->triggerClick();
    // A disabled button sends nothing and its state stays false, while the setter below still
    // sends and shows the new state.
    EXPECT_TRUE (sent().empty());
    EXPECT_FALSE (panel.getM4Mute());

    panel.setM4Mute (true);
    EXPECT_EQ (describeAll (sent()), "MT 4 1");
    EXPECT_EQ (panel.bandMute4->fillColour, PixelChecks::activeRed);
    EXPECT_TRUE (panel.getM4Mute());
}

TEST_F (OutputBandPanelWire, LevelSettersSendOnlyWhenTheFaderMoved)
{
    using Setter = void (BottomPanelComponent::*) (float);

    // Levels 1, 3, 5 and 7 belong to faders 1 to 4. A message goes out only when the clamped and
    // rounded value differs from what the fader already shows: 40 clamps to 15, -50 clamps to -45,
    // -6.2 rounds to the -6 already shown, and NaN is ignored.
    const struct
    {
        Setter set;
        float in;
        const char* expected; // "" when nothing goes out
    } steps[] = {
        {&BottomPanelComponent::setSliderValueLevel1, -3.4f, "LV 1 -3"},
        {&BottomPanelComponent::setSliderValueLevel1, -3.0f, ""},
        {&BottomPanelComponent::setSliderValueLevel1, -2.6f, ""}, // rounds to the same -3
        {&BottomPanelComponent::setSliderValueLevel3, 40.0f, "LV 3 15"},
        {&BottomPanelComponent::setSliderValueLevel3, 15.0f, ""},
        {&BottomPanelComponent::setSliderValueLevel5, -50.0f, "LV 5 -45"},
        {&BottomPanelComponent::setSliderValueLevel5, 0.0f, "LV 5 0"},
        {&BottomPanelComponent::setSliderValueLevel7, -6.0f, "LV 7 -6"},
        {&BottomPanelComponent::setSliderValueLevel7, -6.2f, ""},
        {&BottomPanelComponent::setSliderValueLevel7, std::numeric_limits<float>::quiet_NaN(), ""},
    };

    for (const auto& step : steps)
    {
        (panel.*step.set) (step.in);
        // sent() pumps the loop, and that is where the level notification sends.
        EXPECT_EQ (describeAll (sent()), step.expected) << step.in;
    }

    // The getters hold the last value the fader took, not the last raw input.
    EXPECT_EQ (panel.getSliderValueLevel1(), -3.0f);
    EXPECT_EQ (panel.getSliderValueLevel3(), 15.0f);
    EXPECT_EQ (panel.getSliderValueLevel5(), 0.0f);
    EXPECT_EQ (panel.getSliderValueLevel7(), -6.0f);
}

TEST_F (OutputBandPanelWire, AFaderMoveSendsItsBandsLevel)
{
    const std::pair<juce::Slider*, const char*> faders[] = {
        {&panel.levelFader1, "LV 1 -10"},
        {&panel.levelFader2, "LV 3 -10"},
        {&panel.levelFader3, "LV 5 -10"},
        {&panel.levelFader4, "LV 7 -10"},
    };

    for (auto [fader, expected] : faders)
    {
        // A synchronous notification sends at once, so the listener is drained without pumping the
        // loop; the second fader reports as level 3.
        fader->setValue (-10.0, juce::sendNotificationSync);
        EXPECT_EQ (describeAll (device.drain()), expected);
    }
}

TEST_F (OutputBandPanelWire, CrossoverLabelsMetersAndFrequencySettersSendNothing)
{
    panel.freq1Label.setText ("1200", juce::sendNotification);
    panel.freq2Label.setText ("letters", juce::sendNotification);
    panel.setFreq1 (90);
    panel.setFreq2 (2500);
    panel.setFreq3 (40);
    panel.setLeftVerticalSlierValue (-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16);

    // Label edits, frequency setters and meter updates change only local state; none of them
    // reaches the socket.
    EXPECT_TRUE (sent().empty());
}
