/*
 * Tests what the output panel sends to a unit: a UdpListener on loopback records each command, and
 * sent() pumps messages, drains the listener and joins the described commands with "; ". The wire
 * fixture sets the unit's address only after the start-up combo notification has run and been
 * drained, so that notification is never counted. The cases sort the setters into those that never
 * send, those that always send and those that send only when their widget changes, and check that
 * a user's move sends at once. The second fixture builds the whole main view, so that a bypass
 * click can read the input panel's measure mode and raise a warning box after its command.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "panels/RightComponent.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MainViewWithUnit.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/RightComponentParts.h"
#include "tests/support/SentCommands.h"

#include <functional>

namespace
{
// The output panel on its own with a unit on loopback that records what it
// sends. The start-up combo notification runs first, while no unit is chosen.
class OutputPanelWire : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT stops the test here, since without a bound listener no command could be recorded.
        ASSERT_TRUE (device.isBound());
        panel.setBounds (0, 0, 128, 358);
        pumpMessages (30);
        // The address is set only after the start-up pump, so the combo's first notification is
        // dropped; the drain that follows clears anything left over.
        sendCommand.setCurrentIpAddr ("127.0.0.1");
        device.drain (20);
    }

    // sendCommand is not a member, so its address would outlive the fixture unless it is cleared
    // here.
    void TearDown() override { sendCommand.setCurrentIpAddr ({}); }

    // Everything that reached the device, one command a line: the panel
    // alone sends nothing else.
    juce::String sent()
    {
        // The pump comes first, so commands sent from asynchronous notifications have reached the
        // listener before it is drained.
        pumpMessages (50);
        juce::StringArray result;

        for (const auto& m : device.drain())
            result.add (describeCommand (m));

        return result.joinIntoString ("; ");
    }

    void click (juce::Button& b)
    {
        b.triggerClick();
        // triggerClick posts the click, so the pump lets it run before anything is checked.
        pumpMessages (20);
    }

    UdpListener device;
    RightComponent panel;
    RightComponentParts parts{panel};
};

// Builds the same "; "-joined form that sent() returns, so the two compare as one string.
juce::String lines (std::initializer_list<const char*> items)
{
    juce::StringArray result;

    for (auto* item : items)
        result.add (item);

    return result.joinIntoString ("; ");
}
} // namespace

TEST_F (OutputPanelWire, StartUpChoiceIsNotSent)
{
    EXPECT_EQ (sent(), "");
}

TEST_F (OutputPanelWire, BypassClicksToggleFromTheFlag)
{
    // The panel starts bypassed, so the first click gives PROCESS and "OP 1"; every click flips
    // the flag and sends the command for its new state.
    const struct
    {
        bool bypassedAfter;
        const char* text;
        const char* command;
    } cases[] = {
        {false, "PROCESS", "OP 1"},
        {true, "BYPASS", "OP 0"},
        {false, "PROCESS", "OP 1"},
    };

    for (auto c : cases)
    {
        click (parts.bypass);
        EXPECT_EQ (RightComponent::onoff, c.bypassedAfter);
        EXPECT_EQ (parts.bypass.getButtonText(), c.text);
        EXPECT_EQ (sent(), lines ({c.command}));
    }
}

TEST_F (OutputPanelWire, MuteClicksToggleAndKeepTheText)
{
    // Mute starts engaged; the first click releases it to dark green and sends "MU 0", and the
    // text stays MUTE in both states.
    click (parts.mute);
    EXPECT_FALSE (panel.getMuteStatus());
    EXPECT_EQ (parts.mute.findColour (juce::TextButton::buttonColourId), juce::Colour (juce::Colours::darkgreen));
    EXPECT_EQ (sent(), lines ({"MU 0"}));

    click (parts.mute);
    EXPECT_TRUE (panel.getMuteStatus());
    EXPECT_EQ (parts.mute.findColour (juce::TextButton::buttonColourId), PixelChecks::activeRed);
    EXPECT_EQ (sent(), lines ({"MU 1"}));
    EXPECT_EQ (parts.mute.getButtonText(), "MUTE");
}

TEST_F (OutputPanelWire, EachSetterSendsAsItsKindSays)
{
    // One panel runs through every case, so each "again" case sees the state left by the case
    // before. For example, after 3.4 the fader holds 3, so 3.4 again and 3 change nothing and send
    // nothing, while 40 clamps to 6 and sends "GA 6".
    const struct
    {
        const char* name;
        std::function<void (RightComponent&)> call;
        std::vector<const char*> commands;
    } cases[] = {
        // Display only: never a command.
        {"setMuteStatus true", [] (auto& p) { p.setMuteStatus (true); }, {}},
        {"setMuteStatus false", [] (auto& p) { p.setMuteStatus (false); }, {}},
        {"setByPassStatus_1 true", [] (auto& p) { p.setByPassStatus_1 (true); }, {}},
        {"setByPassStatus_1 true again", [] (auto& p) { p.setByPassStatus_1 (true); }, {}},
        {"setLevelSliderValue", [] (auto& p) { p.setLevelSliderValue (-10.0f, -20.0f, -5.0f, -6.0f); }, {}},
        // Restoring: always the command, changed or not.
        {"setMuteStatus1 false", [] (auto& p) { p.setMuteStatus1 (false); }, {"MU 0"}},
        {"setMuteStatus1 false again", [] (auto& p) { p.setMuteStatus1 (false); }, {"MU 0"}},
        {"setMuteStatus1 true", [] (auto& p) { p.setMuteStatus1 (true); }, {"MU 1"}},
        {"setByPassStatus true", [] (auto& p) { p.setByPassStatus (true); }, {"OP 0"}},
        {"setByPassStatus true again", [] (auto& p) { p.setByPassStatus (true); }, {"OP 0"}},
        {"setByPassStatus false", [] (auto& p) { p.setByPassStatus (false); }, {"OP 1"}},
        // Asynchronous: the widget re-sends only a change.
        {"setMasterSliderValue 3.4", [] (auto& p) { p.setMasterSliderValue (3.4f); }, {"GA 3"}},
        {"setMasterSliderValue 3.4 again", [] (auto& p) { p.setMasterSliderValue (3.4f); }, {}},
        {"setMasterSliderValue 3", [] (auto& p) { p.setMasterSliderValue (3.0f); }, {}},
        {"setMasterSliderValue 40", [] (auto& p) { p.setMasterSliderValue (40.0f); }, {"GA 6"}},
        {"setMasterSliderValue -75.5", [] (auto& p) { p.setMasterSliderValue (-75.5f); }, {"GA -60"}},
        {"setAnalogComboValue 0 (as it is)", [] (auto& p) { p.setAnalogComboValue (0); }, {}},
        {"setAnalogComboValue 1", [] (auto& p) { p.setAnalogComboValue (1); }, {"SE 1"}},
        {"setAnalogComboValue 1 again", [] (auto& p) { p.setAnalogComboValue (1); }, {}},
        {"setAnalogComboValue 7", [] (auto& p) { p.setAnalogComboValue (7); }, {}},
        {"setAnalogComboValue 0", [] (auto& p) { p.setAnalogComboValue (0); }, {"SE 0"}},
    };

    for (auto& c : cases)
    {
        c.call (panel);

        juce::StringArray expected;
        for (auto* command : c.commands)
            expected.add (command);

        EXPECT_EQ (sent(), expected.joinIntoString ("; ")) << c.name;
    }

    // The last master case clamps -75.5 to -60, and the last combo case sets 0.
    EXPECT_EQ (panel.getMasterSliderValue(), -60.0f);
    EXPECT_EQ (panel.getAnalogComboValue(), 0);
}

TEST_F (OutputPanelWire, MasterValueIsSentOnlyOnceTheNotificationHasRun)
{
    // Rounding is synchronous (3.4 gives 3), but the command waits for the notification that the
    // pump in sent() runs.
    panel.setMasterSliderValue (3.4f);
    EXPECT_EQ (panel.getMasterSliderValue(), 3.0f);
    EXPECT_TRUE (device.drain (20).empty());

    EXPECT_EQ (sent(), lines ({"GA 3"}));
}

TEST_F (OutputPanelWire, UserChoicesSendAtOnce)
{
    parts.master.setValue (-12.0, juce::sendNotificationSync);
    EXPECT_EQ (sent(), lines ({"GA -12"}));

    // Id 2 is AES/EBU and sends "SE 1"; id 1 is ANALOG and sends "SE 0".
    parts.combo.setSelectedId (2, juce::sendNotificationSync);
    parts.combo.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (sent(), lines ({"SE 1", "SE 0"}));
}

namespace
{
// The whole main view, so that the bypass click finds the input panel's
// measure mode through its parent.
class OutputPanelInWindow : public MainViewWithUnit
{
protected:
    void SetUp() override
    {
        MainViewWithUnit::SetUp();
        connect();
    }

    void TearDown() override
    {
        // Alerts are closed before the view goes, so no box outlives it.
        closeAllAlerts();
        pumpMessages (20);
        MainViewWithUnit::TearDown();
    }

    // Scans the top-level windows for an alert named "warning"; returns null when there is none.
    static juce::AlertWindow* warningBox()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                if (alert->getName() == "warning")
                    return alert;

        return nullptr;
    }

    RightComponentParts parts{view.rightComponent};
};
} // namespace

TEST_F (OutputPanelInWindow, BypassWithMeasureModeOnWarnsAfterTheCommand)
{
    const struct
    {
        bool measureMode;
        bool warned;
    } cases[] = {{false, false}, {true, true}, {false, false}};

    for (auto c : cases)
    {
        view.leftComponent.setM48v (c.measureMode);
        // Drained before each click, so only this click's OP command is counted.
        device.drain (50);

        parts.bypass.triggerClick();
        pumpMessages (30);

        // The command has gone whether or not the box shows; the click is
        // not undone.
        const auto commands = sentCommands (device, "OP");
        EXPECT_EQ (commands.size(), 1) << c.measureMode;
        EXPECT_TRUE (commands[0].startsWith ("OP ")) << c.measureMode;

        auto* box = warningBox();
        EXPECT_EQ (box != nullptr, c.warned) << c.measureMode;

        if (box != nullptr)
        {
            EXPECT_EQ (box->getAlertType(), juce::AlertWindow::WarningIcon);
        }

        closeAllAlerts();
        pumpMessages (20);
    }

    // Measure mode goes back off, the state the view started in.
    view.leftComponent.setM48v (false);
}
