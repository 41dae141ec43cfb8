#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/panels/TopComponentTestHelpers.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MessagePump.h"
#include "tests/support/UdpListener.h"

// The "network status" thread against a unit on loopback. The test plays
// the reply dispatch: it signals waitAbleEvent when the unit would answer
// O,K. The bar sits on the desktop, so its repaints paint and may raise the
// alert as in the window (needs a display: the suite runs under Xvfb).
namespace
{
class WatchdogThread : public ::testing::Test
{
protected:
    WatchdogThread()
    {
        EXPECT_TRUE (device.isBound());
        waitAbleEvent.reset();
        bar = std::make_unique<TopComponent>();
        bar->setBounds (1, 1, 1022, 58);
        bar->setVisible (true);
        bar->addToDesktop (0);
    }

    ~WatchdogThread() override
    {
        bar.reset();
        closeAllAlerts();
        pumpMessages (50);
        TopComponent::again = 0;
        TopComponent::timepasted = 15;
        waitAbleEvent.reset();
        sendCommand.setCurrentIpAddr ({});
    }

    void choose (int k)
    {
        auto* button = unitButtonsOf (*bar)[(size_t)k - 1];
        button->setButtonText ("127.0.0.1");
        bar->buttonClicked (button);
    }

    // Runs the message loop until a datagram with these letters arrives;
    // false if none came in time.
    bool awaitLetters (const juce::String& letters, int timeoutMs = 2500)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

        while (juce::Time::getMillisecondCounter() < end)
        {
            while (auto datagram = device.receive (0))
                if (auto m = decodeOsc (datagram->getData(), datagram->getSize()); m && m->letters() == letters)
                    return true;

            pumpMessages (5);
        }

        return false;
    }

    // When the next heartbeat arrived, in ms of the millisecond counter;
    // empty if none came in time.
    std::optional<double> nextBeat (int timeoutMs = 4000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            while (auto datagram = device.receive (0))
                if (auto m = decodeOsc (datagram->getData(), datagram->getSize()); m && m->letters() == "NS")
                    return juce::Time::getMillisecondCounterHiRes();

            pumpMessages (2);
        }

        return {};
    }

    // The beat's outcome is shown once the thread has had the lock: at
    // once for an answer, after its 1000 ms wait otherwise.
    void letTheBeatShow (bool answered) { pumpMessages (answered ? 300 : 1300); }

    UdpListener device;
    std::unique_ptr<TopComponent> bar;
};
} // namespace

TEST_F (WatchdogThread, WithNoUnitChosenNothingIsSentAndNothingChanges)
{
    sendCommand.setCurrentIpAddr ("127.0.0.1"); // even with somewhere to send to
    EXPECT_FALSE (awaitLetters ("NS", 2500));

    for (auto* light : lightsOf (*bar))
        EXPECT_EQ (shownColours (*light), builtColours);
    EXPECT_EQ (bar->missedBeats, 0);
    EXPECT_TRUE (shownAlertTitles().isEmpty());
}

TEST_F (WatchdogThread, TheLightsFollowEachBeatAndALateAnswerCountsForTheNext)
{
    choose (2);
    ASSERT_TRUE (awaitLetters ("SR", 500));

    ASSERT_TRUE (awaitLetters ("NS"));
    waitAbleEvent.signal();
    letTheBeatShow (true);
    EXPECT_EQ (shownColours (*bar->unitLight2), answeredColours);
    EXPECT_EQ (shownColours (*bar->unitLight1), otherColours);
    EXPECT_EQ (bar->missedBeats, 0);

    ASSERT_TRUE (awaitLetters ("NS"));
    letTheBeatShow (false);
    for (auto* light : lightsOf (*bar))
        EXPECT_EQ (shownColours (*light), missedColours);
    EXPECT_EQ (bar->missedBeats, 1);

    // The O,K arrives after the wait has ended: it stays pending and the
    // next beat counts as answered at once.
    waitAbleEvent.signal();
    ASSERT_TRUE (awaitLetters ("NS"));
    letTheBeatShow (true);
    EXPECT_EQ (shownColours (*bar->unitLight2), answeredColours);
    EXPECT_EQ (shownColours (*bar->unitLight3), missedColours);
    EXPECT_EQ (bar->missedBeats, 0);
}

// The pace of the beats: after an answer only the 1000 ms pause, after a
// miss the 1000 ms wait and the pause; an answer late in the wait still
// counts. The bounds leave room for a loaded machine, not for either time
// being 500 ms.
TEST_F (WatchdogThread, BeatsAreAPauseApartAfterAnAnswerAndAWaitAndAPauseAfterAMiss)
{
    choose (1);
    auto previous = nextBeat();
    ASSERT_TRUE (previous.has_value());

    const struct
    {
        const char* name;
        int answerAfterMs; // -1: no answer
        double fromMs, toMs;
        ShapeColours light;
        int missedBeats;
    } beats[] = {
        {"answered at once", 0, 900.0, 1450.0, answeredColours, 0},
        {"answered after 800 ms", 800, 1700.0, 2350.0, answeredColours, 0},
        {"not answered", -1, 1850.0, 2650.0, missedColours, 1},
        {"answered at once after a miss", 0, 900.0, 1450.0, answeredColours, 0},
    };

    for (const auto& beat : beats)
    {
        SCOPED_TRACE (beat.name);

        if (beat.answerAfterMs >= 0)
        {
            pumpMessages (beat.answerAfterMs);
            waitAbleEvent.signal();
        }

        const auto next = nextBeat();
        ASSERT_TRUE (next.has_value());
        EXPECT_GE (*next - *previous, beat.fromMs);
        EXPECT_LE (*next - *previous, beat.toMs);

        // Shown before the pause that ends in the next beat.
        EXPECT_EQ (shownColours (*bar->unitLight1), beat.light);
        EXPECT_EQ (bar->missedBeats, beat.missedBeats);
        previous = next;
    }
}

TEST_F (WatchdogThread, UnansweredBeatsInARowRaiseTheAlertAtTheLimitOnly)
{
    bar->missedBeats = 13;
    choose (1);

    ASSERT_TRUE (awaitLetters ("NS"));
    letTheBeatShow (false);
    EXPECT_EQ (bar->missedBeats, 14);
    EXPECT_TRUE (shownAlertTitles().isEmpty());

    ASSERT_TRUE (awaitLetters ("NS"));
    letTheBeatShow (false);
    EXPECT_EQ (shownAlertTitles(), juce::StringArray ("the network down"));
    EXPECT_EQ (TopComponent::again, 1);
    EXPECT_EQ (bar->missedBeats, 0);

    // The heartbeats go on at the same pace while the alert shows.
    EXPECT_TRUE (awaitLetters ("NS"));
}

TEST_F (WatchdogThread, ClosingEndsTheThreadPromptlyWhereverItWaits)
{
    struct Moment
    {
        const char* name;
        bool answer;  // the test answers the beat
        int settleMs; // time after the beat before closing, message thread held
    };

    const std::vector<Moment> moments = {
        {"waiting for the answer", false, 0},
        {"waiting for the message thread", false, 1200},
        {"in the pause", true, 300},
    };

    for (const auto& m : moments)
    {
        SCOPED_TRACE (m.name);

        if (bar == nullptr)
        {
            bar = std::make_unique<TopComponent>();
            bar->setBounds (1, 1, 1022, 58);
        }

        choose (1);
        ASSERT_TRUE (awaitLetters ("NS"));

        if (m.answer)
        {
            waitAbleEvent.signal();
            pumpMessages (m.settleMs);
        }
        else
        {
            juce::Thread::sleep (m.settleMs);
        }

        const auto start = juce::Time::getMillisecondCounterHiRes();
        bar.reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 250.0); // the waits last 1000 ms

        waitAbleEvent.reset();
        device.drain (10);
    }
}

// The outcome of a beat is shown by the message thread, and the next beat
// waits for that: while the message thread is held (no answer could reach
// the watchdog then either) no further beat is sent, and the stall counts
// as one miss, not as one per beat it outlasted.
TEST_F (WatchdogThread, AStalledMessageThreadHoldsTheBeatsToOneMiss)
{
    choose (1);
    ASSERT_TRUE (awaitLetters ("NS"));

    juce::Thread::sleep (3500); // long enough for two more beats
    EXPECT_FALSE (device.drainLetters (0).contains ("NS"));

    pumpMessages (300);
    EXPECT_EQ (bar->missedBeats, 1);
    for (auto* light : lightsOf (*bar))
        EXPECT_EQ (shownColours (*light), missedColours);
}
