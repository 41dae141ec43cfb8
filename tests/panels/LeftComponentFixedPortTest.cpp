/*
 * Tests, through the whole main view, what the input panel sends and which parts of the view it
 * blocks. It covers the CHECK start sequence, blocking while a CHECK runs, gating by measure mode,
 * the channel buttons and the fader setters. sent() keeps only this panel's command prefixes, and
 * lands() reports whether a click aimed at a component reaches it. Values changed before connect()
 * are not sent then, but the CHECK start sends them all.
 */
#include <gtest/gtest.h>

#include "tests/support/LeftComponentParts.h"
#include "tests/support/MainViewWithUnit.h"
#include "tests/support/SentCommands.h"

#include <functional>

namespace
{
// What the input panel sends from the whole main view.
class InputPanelWire : public MainViewWithUnit
{
protected:
    void SetUp() override
    {
        // Made visible before the base set-up, because hit-testing skips invisible components.
        view.setVisible (true); // hit-testing only finds visible components
        MainViewWithUnit::SetUp();
    }

    // Everything this panel sends.
    juce::StringArray sent() { return sentCommands (device, "ML NL LV CM MT CR MD"); }

    bool lands (juce::Component& c) { return clickLandsIn (view, c); }

    LeftComponent& panel = view.leftComponent;
    LeftComponentParts parts{view.leftComponent};
};
} // namespace

TEST_F (InputPanelWire, CheckStartSendsGainsBandLevelsThenCM3InThisOrder)
{
    // These values are set before connect(), so nothing leaves yet; the CHECK below must send
    // them.
    panel.setMlValue (150.0f);
    panel.setNlValue (-30.0f);
    auto& bands = view.bottomPanelComponent;
    bands.levelFader1.setValue (-3.0, juce::sendNotificationSync);
    bands.levelFader2.setValue (-6.0, juce::sendNotificationSync);
    bands.levelFader3.setValue (2.0, juce::sendNotificationSync);
    bands.levelFader4.setValue (-9.0, juce::sendNotificationSync);
    panel.setM48v (true);
    pumpMessages (50);
    connect();

    // A non-zero reading, so the second CHECK can be seen to reset the meter to 0.
    parts.meter->setValue (-30.0);
    click (parts.check());
    // Mic gain and noise level first, then faders 1 to 4 as LV 1, 3, 5 and 7, and CM 3 last.
    EXPECT_EQ (sent(), juce::StringArray ({"ML 150", "NL -30", "LV 1 -3", "LV 3 -6", "LV 5 2", "LV 7 -9", "CM 3"}));

    click (parts.check());
    EXPECT_EQ (sent(), juce::StringArray ({"CM 4"}));
    EXPECT_DOUBLE_EQ (parts.meter->getValue(), 0.0) << "the input meter is dark after the CHECK";
}

TEST_F (InputPanelWire, RunningCheckBlocksMeasureButtonOutputPanelMeasurementPanelAndTopBar)
{
    panel.setM48v (true);
    // Blocked only while a CHECK runs; the second list must keep taking clicks during it.
    juce::Component* blocked[] = {&parts.measure(), &view.rightComponent, &view.bottomMeasureComponent,
                                  &view.topComponent};
    juce::Component* stillUsable[] = {parts.micGain,
                                      parts.signal,
                                      &parts.left(),
                                      &parts.right(),
                                      &parts.stereo(),
                                      &parts.check(),
                                      &view.bottomPanelComponent,
                                      &view.bottomSystemComponent,
                                      &view.centerComponent};

    for (auto* c : blocked)
        EXPECT_TRUE (lands (*c)) << "before: " << c->getName();

    // No unit is chosen: nothing leaves, the panels are blocked all the same.
    click (parts.check());
    EXPECT_TRUE (sent().isEmpty());

    for (auto* c : blocked)
        EXPECT_FALSE (lands (*c)) << "during: " << c->getName();
    for (auto* c : stillUsable)
        EXPECT_TRUE (lands (*c)) << "during: " << c->getName();

    // The second click stops the CHECK and releases the blocked parts.
    click (parts.check());

    for (auto* c : blocked)
        EXPECT_TRUE (lands (*c)) << "after: " << c->getName();
}

TEST_F (InputPanelWire, MeasureModeOffIgnoresChannelButtonsCheckAndMeasurementPanel)
{
    // Parts that take clicks only while measure mode is on.
    juce::Component* followers[] = {&parts.left(), &parts.right(), &parts.stereo(), &parts.check(),
                                    &view.bottomMeasureComponent};

    for (auto* c : followers)
        EXPECT_FALSE (lands (*c)) << "at start-up (measure mode off): " << c->getName();

    // Each Measure click flips the mode, so the clicks turn it on, off, then on.
    for (bool on : {true, false, true})
    {
        click (parts.measure());
        for (auto* c : followers)
            EXPECT_EQ (lands (*c), on) << (on ? "on: " : "off: ") << c->getName();
    }
}

// However measure mode changes while a CHECK runs (a 4,8 reply, parameter
// loading, or a keyboard press on the Measure button), the CHECK button keeps
// taking clicks, so the CHECK can be stopped; the measurement panel stays
// blocked until the CHECK stops and then follows measure mode.
TEST_F (InputPanelWire, RunningCheckCanAlwaysBeStoppedWhateverMeasureModeDoes)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool measureOnAfter;
    };

    const Case cases[] = {
        {"no change", [] {}, true},
        {"setM48v(false)", [this] { panel.setM48v (false); }, false},
        {"setM48v(true)", [this] { panel.setM48v (true); }, true},
        {"setM48v(false), then true",
         [this]
         {
             panel.setM48v (false);
             panel.setM48v (true);
         },
         true},
        {"Measure pressed from the keyboard", [this] { click (parts.measure()); }, false},
    };

    // Connected once; each case starts by turning measure mode on and starting a CHECK.
    connect();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        panel.setM48v (true);
        click (parts.check());
        // Discards the start commands so the later check sees only the stop's CM 4.
        sent();

        c.change();
        // Whatever the change did, the CHECK is still running, its button still takes clicks, and
        // the other parts stay blocked.
        EXPECT_TRUE (panel.isCheckRunning());
        EXPECT_TRUE (lands (parts.check()));
        EXPECT_FALSE (lands (view.bottomMeasureComponent));
        EXPECT_FALSE (lands (view.rightComponent));
        EXPECT_FALSE (lands (view.topComponent));
        EXPECT_FALSE (lands (parts.measure()));
        sent();

        click (parts.check());
        EXPECT_FALSE (panel.isCheckRunning());
        EXPECT_EQ (sent(), juce::StringArray ({"CM 4"}));
        EXPECT_TRUE (lands (view.rightComponent));
        EXPECT_TRUE (lands (view.topComponent));
        EXPECT_TRUE (lands (parts.measure()));
        // After the stop, the measurement panel, CHECK and channel buttons follow measure mode as
        // the change left it. The keyboard Measure press leaves it off.
        EXPECT_EQ (lands (view.bottomMeasureComponent), c.measureOnAfter);
        EXPECT_EQ (lands (parts.check()), c.measureOnAfter);
        EXPECT_EQ (lands (parts.left()), c.measureOnAfter);
    }
}

TEST_F (InputPanelWire, MeasureSequenceSendsMT5CRAndStereoChangedOrNot)
{
    connect();

    // A Measure click and setM48v send the same three commands, and setM48v sends them even when
    // the mode already matches.
    const std::pair<std::function<void()>, juce::StringArray> steps[] = {
        {[&] { click (parts.measure()); }, juce::StringArray ({"MT 5 1", "CR 1", "MD 83"})},
        {[&] { panel.setM48v (true); }, juce::StringArray ({"MT 5 1", "CR 1", "MD 83"})},
        {[&] { click (parts.measure()); }, juce::StringArray ({"MT 5 0", "CR 0", "MD 83"})},
        {[&] { panel.setM48v (false); }, juce::StringArray ({"MT 5 0", "CR 0", "MD 83"})},
    };

    for (const auto& [act, expected] : steps)
    {
        act();
        EXPECT_EQ (sent(), expected);
    }
}

TEST_F (InputPanelWire, ChannelButtonsSendMD)
{
    panel.setM48v (true);
    connect();

    click (parts.left());
    click (parts.right());
    click (parts.stereo());
    // Each channel button sends one MD command, in click order.
    EXPECT_EQ (sent(), juce::StringArray ({"MD 76", "MD 82", "MD 83"}));
}

TEST_F (InputPanelWire, FaderSettersSendOnceTheNotificationRunsAndOnlyOnChange)
{
    connect();

    // Repeats send nothing, and 150.3 also produces no command. Out-of-range values are sent at a
    // limit: 500 gives 208 and -200 gives -80. -3.4 is sent as -3.
    const std::pair<std::function<void()>, juce::StringArray> steps[] = {
        {[&] { panel.setMlValue (150.0f); }, juce::StringArray ({"ML 150"})},
        {[&] { panel.setMlValue (150.0f); }, {}},
        {[&] { panel.setMlValue (150.3f); }, {}},
        {[&] { panel.setMlValue (500.0f); }, juce::StringArray ({"ML 208"})},
        {[&] { panel.setNlValue (-3.4f); }, juce::StringArray ({"NL -3"})},
        {[&] { panel.setNlValue (-200.0f); }, juce::StringArray ({"NL -80"})},
        {[&] { panel.setNlValue (-200.0f); }, {}},
    };

    for (const auto& [act, expected] : steps)
    {
        act();
        EXPECT_EQ (sent(), expected);
    }
}

TEST_F (InputPanelWire, FaderMovedDuringCheckSendsAtOnce)
{
    panel.setM48v (true);
    click (parts.check());
    connect();

    // While a CHECK runs, a fader change is sent at once.
    parts.micGain->setValue (120.0, juce::sendNotificationSync);
    EXPECT_EQ (sent(), juce::StringArray ({"ML 120"}));
    // Stops the CHECK so the test ends with it stopped.
    click (parts.check());
}
