#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/panels/TopComponentTestHelpers.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MessagePump.h"

// The counting and the alert of the link watchdog, one heartbeat outcome at
// a time on the message thread. While no unit is chosen the bar's own
// thread only pauses, so it never adds a beat here. The alerts need a
// display (the suite runs under Xvfb).
namespace
{
class Watchdog : public ::testing::Test
{
protected:
    Watchdog() { bar.setBounds (1, 1, 1022, 58); }

    ~Watchdog() override
    {
        closeAllAlerts();
        pumpMessages (50);
        TopComponent::timepasted = 15;
        TopComponent::again = 0;
        sendCommand.setCurrentIpAddr ({});
    }

    void miss (int times)
    {
        for (int i = 0; i < times; ++i)
            bar.showHeartbeat (false);
    }

    int alertsShown() { return shownAlertTitles().size(); }

    void closeTheAlert()
    {
        closeAllAlerts();
        pumpMessages (50);
    }

    TopComponent bar;
};
} // namespace

TEST_F (Watchdog, TheFifteenthMissInARowRaisesTheAlertAtTheNextPaintAndTheFourteenthDoesNot)
{
    miss (14);
    paintOnce (bar);
    pumpMessages (20);
    EXPECT_EQ (bar.missedBeats, 14);
    EXPECT_EQ (alertsShown(), 0);
    EXPECT_EQ (TopComponent::again, 0);

    miss (1);
    EXPECT_EQ (bar.missedBeats, 15); // the paint resets it
    paintOnce (bar);
    pumpMessages (20);

    EXPECT_EQ (shownAlertTitles(), juce::StringArray ("the network down"));
    EXPECT_EQ (TopComponent::again, 1);
    EXPECT_EQ (bar.missedBeats, 0);

    closeTheAlert();
    EXPECT_EQ (TopComponent::again, 0);
    EXPECT_EQ (alertsShown(), 0);
}

TEST_F (Watchdog, AnAnswerStartsTheCountAgain)
{
    miss (10);
    bar.showHeartbeat (true);
    EXPECT_EQ (bar.missedBeats, 0);

    miss (14);
    paintOnce (bar);
    pumpMessages (20);
    EXPECT_EQ (alertsShown(), 0);
}

TEST_F (Watchdog, NoSecondAlertWhileOneShowsAndANewOneAfterItIsClosed)
{
    miss (15);
    paintOnce (bar);
    pumpMessages (20);
    ASSERT_EQ (alertsShown(), 1);

    // The link stays down: at the limit the count starts again instead.
    miss (15);
    EXPECT_EQ (bar.missedBeats, 0);
    miss (20);
    EXPECT_EQ (bar.missedBeats, 5);
    paintOnce (bar);
    pumpMessages (20);
    EXPECT_EQ (alertsShown(), 1);

    closeTheAlert();
    miss (10);
    paintOnce (bar);
    pumpMessages (20);
    EXPECT_EQ (shownAlertTitles(), juce::StringArray ("the network down"));
}

TEST_F (Watchdog, TheLimitGoingBackFrom30To15RaisesTheAlertAtTheNextPaint)
{
    for (const auto alertAlreadyShowing : {false, true})
    {
        SCOPED_TRACE (alertAlreadyShowing ? "an alert is showing" : "no alert showing");

        if (alertAlreadyShowing)
        {
            miss (15);
            paintOnce (bar);
            pumpMessages (20);
            ASSERT_EQ (alertsShown(), 1);
        }

        bar.setTimePassed (30);
        EXPECT_EQ (TopComponent::timepasted, 30);
        miss (20);
        paintOnce (bar);
        pumpMessages (20);
        EXPECT_EQ (alertsShown(), alertAlreadyShowing ? 1 : 0);

        bar.setTimePassed (15);
        paintOnce (bar);
        pumpMessages (20);
        EXPECT_EQ (alertsShown(), alertAlreadyShowing ? 2 : 1);
        EXPECT_EQ (bar.missedBeats, 0);
        EXPECT_EQ (TopComponent::again, 1);

        closeTheAlert();
        EXPECT_EQ (alertsShown(), 0);
        EXPECT_EQ (TopComponent::again, 0);
    }
}

TEST_F (Watchdog, TheAlertCallbackClearsTheFlagWhateverItIsGiven)
{
    for (auto* barGiven : {&bar, static_cast<TopComponent*> (nullptr)})
        for (int result : {0, 1})
        {
            TopComponent::again = 1;
            TopComponent::alertBoxResultChosen (result, barGiven);
            EXPECT_EQ (TopComponent::again, 0);
        }
}

// With a unit chosen the thread heartbeats a text that is not an address,
// which the sender drops; it cannot take the message-manager lock while
// this test holds the message thread, so the lights are only what the
// test does.
TEST_F (Watchdog, OneMissWhitensAllLightsAndTheNextAnswerLightsTheChosenOneAgain)
{
    bar.unitAddress2->setButtonText ("unit-two");
    bar.buttonClicked (bar.unitAddress2.get());

    bar.showHeartbeat (true);
    EXPECT_EQ (shownColours (*bar.unitLight2), answeredColours);
    EXPECT_EQ (shownColours (*bar.unitLight1), otherColours);
    EXPECT_EQ (bar.missedBeats, 0);

    bar.showHeartbeat (false);
    for (auto* light : lightsOf (bar))
        EXPECT_EQ (shownColours (*light), missedColours);
    EXPECT_EQ (bar.missedBeats, 1);

    bar.showHeartbeat (true);
    EXPECT_EQ (shownColours (*bar.unitLight2), answeredColours);
    for (auto* light : {bar.unitLight1.get(), bar.unitLight3.get(), bar.unitLight4.get()})
        EXPECT_EQ (shownColours (*light), missedColours);
    EXPECT_EQ (bar.missedBeats, 0);
}

TEST_F (Watchdog, ChoosingAnotherUnitLeavesTheCount)
{
    bar.unitAddress1->setButtonText ("unit-one");
    bar.unitAddress4->setButtonText ("unit-four");
    bar.buttonClicked (bar.unitAddress1.get());
    miss (7);
    bar.buttonClicked (bar.unitAddress4.get());
    EXPECT_EQ (bar.missedBeats, 7);
}
