// The whole link against a simulated unit: the main view in the application
// namespace finds the unit by Connect, chooses it, and shows what the unit
// replies; the unit's data blocks land in the cache files and are drawn; a
// measuring point is started with the X server's own pointer.
// Run by discovery-netns.sh inside its namespaces, like the discovery tests.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "link/CacheFiles.h"
#include "tests/netns/SimUnit.h"
#include "tests/netns/TestNamespace.h"
#include "tests/panels/RightComponentParts.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"

#include <cstdlib>
#include <functional>

namespace
{
juce::String environment (const char* name, int token)
{
    const auto* value = std::getenv (name);
    return juce::StringArray::fromTokens (value != nullptr ? value : "", " ", "")[token];
}

// Lets the message loop run until the condition holds or the time is up.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (20);
    }

    return true;
}

class EndToEnd : public ::testing::Test
{
protected:
    EndToEnd()
    {
        juce::LookAndFeel::getDefaultLookAndFeel(); // the main view draws with the default look
        view = std::make_unique<MainContentComponent>();
        // On screen, as in the application: the top bar raises its alert when it paints.
        view->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        view->setVisible (true);
        pumpMessages (100); // start-up notifications
    }

    ~EndToEnd() override
    {
        TopComponent::timepasted = 15;
        closeAllAlerts();
        pumpMessages (50);
        view.reset();
        unit.reset();
        sendCommand.setCurrentIpAddr ({});
    }

    void startUnit (const juce::StringArray& scriptLines, juce::StringArray options = {})
    {
        script = music.music().getSiblingFile ("unit.script");
        script.replaceWithText (scriptLines.joinIntoString ("\n").replace ("ADDR", unitAddress) + "\n");
        options.addArray ({"--announce", unitAddress, "--script", script.getFullPathName()});
        unit = std::make_unique<SimUnit> (environment ("HARMOSET_DEVICE_NETNS", 0), options);
        ASSERT_TRUE (unit->isReady());
    }

    // Connect, then choose the first unit, as the user does.
    void connectAndChoose()
    {
        ASSERT_TRUE (TestNamespace::whyNotInside().isEmpty());
        view->topComponent.connectButton->triggerClick();
        ASSERT_TRUE (pumpUntil ([this] { return view->topComponent.unitAddress1->getButtonText() == unitAddress; }));
        view->topComponent.unitAddress1->triggerClick();
        ASSERT_TRUE (pumpUntil ([] { return sendCommand.getCurrentIpAddr().isNotEmpty(); }));
        EXPECT_EQ (sendCommand.getCurrentIpAddr(), unitAddress);
    }

    // The commands the unit received, in order, without the heartbeats.
    juce::StringArray receivedLetters()
    {
        unit->skipPrinted (100);
        juce::StringArray letters;

        for (const auto& line : unit->printed())
            if (line.startsWith ("RECV ") && ! line.startsWith ("RECV NS"))
                letters.add (
                    line.fromFirstOccurrenceOf ("RECV ", false, false).upToFirstOccurrenceOf (" ", false, false));

        return letters;
    }

    TempMusicFolder music;
    const juce::String unitAddress = environment ("HARMOSET_DEVICE_ADDRESSES", 0);
    std::unique_ptr<MainContentComponent> view;
    std::unique_ptr<SimUnit> unit;
    juce::File script;
};

juce::String meterArguments (const juce::String& level, const juce::String& peak)
{
    juce::StringArray args;

    for (int k = 0; k < 10; ++k)
        args.add ("f:" + level);

    for (int k = 0; k < 10; ++k)
        args.add ("f:" + peak);

    return args.joinIntoString (" ");
}
} // namespace

TEST_F (EndToEnd, RepliesShowInThePanelsAndResultsAreDrawn)
{
    startUnit ({
        "wait S,R 20000",
        "reply G,N f:-12 s:ADDR",
        "reply A,A i:1 s:ADDR",
        "reply O,T f:80 f:1500 f:0 f:-20 i:1 i:2 i:2 i:100 i:200 i:300",
        "reply L,V i:2 f:-6",
        "reply U,N s:\"Hall A\"",
        "reply V,R s:1000203",
        "reply V,A " + meterArguments ("167772.16", "167772.16") + " s:ADDR",
        "reply 4,8 i:1",
        "sleep 300",
        "reply R,F",
        "sleep 300",
        "result 3 synth",
    });

    connectAndChoose();

    EXPECT_TRUE (pumpUntil ([this] { return view->rightComponent.getMasterSliderValue() == -12.0f; }));
    EXPECT_TRUE (pumpUntil ([this] { return view->rightComponent.getAnalogComboValue() == 1; }));
    EXPECT_TRUE (pumpUntil ([this] { return view->bottomPanelComponent.getSliderValueLevel5() == -6.0f; }));
    EXPECT_TRUE (pumpUntil ([this] { return view->topComponent.unitName1.getText() == "Hall A"; }));
    EXPECT_TRUE (pumpUntil ([] { return BottomPanelComponent::freq1 == 80 && BottomPanelComponent::freq2 == 1500; }));
    auto* firmware = dynamic_cast<juce::Label*> (view->bottomSaveComponent.getChildComponent (0));
    ASSERT_NE (firmware, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return firmware->getText() == "2.03"; })) << firmware->getText();
    EXPECT_TRUE (pumpUntil ([] { return LeftComponent::getM48v(); }));

    // A -40 dB level on every meter: the two output meters show -22.641.
    RightComponentParts output (view->rightComponent);
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (output.meter1.getValue() + 22.641) < 0.01; }))
        << output.meter1.getValue();

    // The measured result: its blocks fill the cache file, M,N has the page draw it.
    const auto result = CacheFiles::resultPath (3);
    EXPECT_TRUE (pumpUntil ([&] { return juce::File (result).getSize() == 5608; }, 8000)) << result;
    EXPECT_TRUE (pumpUntil ([this] { return view->centerComponent.responsePage.getIsPrepared(); }, 8000));

    // R,F has the application push its settings back, in this order.
    const juce::StringArray pushBack{"FO", "MU", "GA", "LV", "LV", "LV", "LV",
                                     "ML", "NL", "SE", "MT", "MT", "MT", "MT"};
    const auto received = receivedLetters();
    const auto joined = received.joinIntoString (" ");
    EXPECT_TRUE (joined.contains (pushBack.joinIntoString (" "))) << joined;
    EXPECT_EQ (received[0], "SR") << joined;

    // The unit answers every heartbeat: its light stays on and nothing is missed.
    pumpMessages (2500);
    EXPECT_EQ (view->topComponent.missedBeats.load(), 0);
    EXPECT_TRUE (shownAlertTitles().isEmpty()) << shownAlertTitles().joinIntoString (", ");
}

TEST_F (EndToEnd, ASilentUnitRaisesTheNetworkDown)
{
    startUnit ({}, {"--silent-heartbeat"});
    view->topComponent.setTimePassed (2);
    connectAndChoose();

    EXPECT_TRUE (pumpUntil ([] { return shownAlertTitles().contains ("the network down"); }, 10000))
        << "missed beats: " << view->topComponent.missedBeats.load();
}

namespace
{
// A click of the X server's pointer, as a user makes it, at main-view coordinates.
void clickOnScreen (juce::Component& view, juce::Point<int> p)
{
    const auto at = view.localPointToGlobal (p);
    const auto command = "xdotool mousemove " + juce::String (at.x) + " " + juce::String (at.y) + " click 1";
    ASSERT_EQ (std::system (command.toRawUTF8()), 0) << command;
}

// The unit's "RECV" lines from index `from` on, heartbeats left out.
juce::StringArray commandsFrom (SimUnit& unit, int from)
{
    unit.skipPrinted (100);
    juce::StringArray lines;
    const auto& printed = unit.printed();

    for (int i = from; i < printed.size(); ++i)
        if (printed[i].startsWith ("RECV ") && ! printed[i].startsWith ("RECV NS"))
            lines.add (printed[i].fromFirstOccurrenceOf ("RECV ", false, false));

    return lines;
}
} // namespace

// A measuring point with the real pointer: the press on disc 1 reaches the
// unit as P,N 1; for the point's ten seconds the whole view ignores clicks,
// then disc 1 is green and the view takes clicks again.
TEST_F (EndToEnd, AMeasuringPointKeepsTheViewDeafForTenSeconds)
{
    startUnit ({});
    connectAndChoose();

    const auto screen = view->getScreenBounds();
    ASSERT_TRUE (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (screen))
        << screen.toString();

    auto& panel = view->bottomMeasureComponent;
    RightComponentParts output (view->rightComponent);
    const auto mute = view->getLocalPoint (&output.mute, output.mute.getLocalBounds().getCentre());
    const juce::Point<int> measureButton (56, 76), disc1 (21, 471);

    clickOnScreen (*view, measureButton);
    ASSERT_TRUE (pumpUntil ([] { return LeftComponent::getM48v(); }));

    unit->skipPrinted (200);
    const auto start = unit->printed().size();
    clickOnScreen (*view, disc1);
    ASSERT_TRUE (pumpUntil ([&] { return panel.isPhaseRunning(); }));
    const auto pointStarted = juce::Time::getMillisecondCounter();

    const bool muted = RightComponent::mute;
    clickOnScreen (*view, mute);
    pumpMessages (500);
    EXPECT_EQ (RightComponent::mute, muted);
    EXPECT_EQ (commandsFrom (*unit, start).joinIntoString (", "), "PN i:1");

    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isPhaseRunning(); }, 15000));
    const auto took = (int)(juce::Time::getMillisecondCounter() - pointStarted);
    EXPECT_GE (took, 9500);
    EXPECT_LE (took, 12000);

    pumpMessages (100);
    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (picture.getPixelAt (10, 50), juce::Colour (11, 92, 24)); // disc 1's ring
    EXPECT_EQ (picture.getPixelAt (45, 50), juce::Colours::grey);       // disc 2's

    const auto afterPoint = unit->printed().size();
    clickOnScreen (*view, mute);
    EXPECT_TRUE (pumpUntil ([&] { return RightComponent::mute != muted; }));
    EXPECT_EQ (commandsFrom (*unit, afterPoint).joinIntoString (", "), juce::String ("MU i:") + (muted ? "0" : "1"));
}
