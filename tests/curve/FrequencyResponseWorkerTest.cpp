#include <gtest/gtest.h>

#include "app/Globals.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "tests/curve/DistinctResults.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/FrequencyResponseFiles.h"

#include <climits>
#include <functional>

namespace
{
using Page = FrequencyResponseAndCrossoverComponent;
using DistinctResults::expectedTrace;
using DistinctResults::sentinel;

constexpr int allPaths[] = {1, 2, 3, 4, 5, 11, 12};

juce::Path& pathNumbered (int n)
{
    switch (n)
    {
    case 1:
        return Page::myPath1;
    case 2:
        return Page::myPath2;
    case 3:
        return Page::myPath3;
    case 4:
        return Page::myPath4;
    case 5:
        return Page::myPath5;
    case 11:
        return Page::myPathL;
    default:
        return Page::myPathR;
    }
}

juce::Path tracePath (int n)
{
    const juce::ScopedLock sl (Page::pathsLock);
    return pathNumbered (n);
}

// Waits for a condition, letting the message loop run (the worker needs it
// to publish) or, with pump false, holding it so that a worker that has
// finished reading stays at the end of its pass.
bool waitUntil (const std::function<bool()>& condition, bool pump = true, juce::uint32 timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();

        if (pump)
            pumpMessages (5);
        else
            juce::Thread::sleep (1);
    }

    return true;
}

class FrequencyResponseWorker : public ::testing::Test
{
protected:
    FrequencyResponseWorker()
    {
        waitFftEvent.reset();
        fillTraces ({});
    }

    ~FrequencyResponseWorker() override
    {
        page.reset();
        Page::mydisplayMode.clear();
        Page::mydisplayModeAll = 0;
        fillTraces ({});
    }

    void writeResult (int fileNumber, int traceNumber)
    {
        DistinctResults::writeResult (music, fileNumber, traceNumber);
    }

    void writeResults (std::initializer_list<int> numbers)
    {
        for (auto n : numbers)
            writeResult (n, n);
    }

    static void fillTraces (const juce::Path& p)
    {
        const juce::ScopedLock sl (Page::pathsLock);

        for (auto n : allPaths)
            pathNumbered (n) = p;
    }

    Page& makePage()
    {
        page = std::make_unique<Page>();
        page->setBounds (0, 0, 723, 327);
        return *page;
    }

    // One request: the worker reads and publishes.
    bool runPass()
    {
        waitFftEvent.signal();
        return waitUntil ([this] { return page->getIsPrepared(); });
    }

    TempMusicFolder music;
    std::unique_ptr<Page> page;
};

TEST_F (FrequencyResponseWorker, StartsWithNothingToDrawAndNoRequest)
{
    Page::mydisplayMode = 5;
    Page::mydisplayModeAll = 13;
    writeResults ({1, 2, 3, 4, 5, 11, 12});

    auto& p = makePage();
    EXPECT_FALSE (p.getIsPrepared());
    EXPECT_EQ ((int)Page::mydisplayMode, 0);
    EXPECT_EQ (Page::mydisplayModeAll.load(), 0);

    // The requests made before the page existed are gone: nothing is read.
    ASSERT_TRUE (runPass());

    for (auto n : allPaths)
        EXPECT_TRUE (tracePath (n).isEmpty()) << "path " << n;
}

TEST_F (FrequencyResponseWorker, SetIsPreparedFalseEmptiesEveryTrace)
{
    auto& p = makePage();
    fillTraces (sentinel());

    p.setIsPrepared (true);
    EXPECT_TRUE (p.getIsPrepared());
    EXPECT_EQ (tracePath (3), sentinel());

    p.setIsPrepared (false);
    EXPECT_FALSE (p.getIsPrepared());

    for (auto n : allPaths)
        EXPECT_TRUE (tracePath (n).isEmpty()) << "path " << n;
}

TEST_F (FrequencyResponseWorker, ServesBothRequestsOfAParameterLoad)
{
    writeResults ({1, 2, 3, 4, 5, 11, 12});
    makePage();

    // A first pass whose publishing the test holds up: the worker waits for
    // the message thread while the next two requests come in.
    Page::mydisplayMode = 1;
    waitFftEvent.signal();
    ASSERT_TRUE (waitUntil ([] { return ! tracePath (1).isEmpty(); }, false));

    // The point traces, then both channels, each with its signal, before
    // the worker reads the request again.
    Page::mydisplayMode = 3;
    waitFftEvent.signal();
    Page::mydisplayMode = 12;
    waitFftEvent.signal();

    const auto expected = [] (int n) { return expectedTrace (n, n, n); };
    EXPECT_TRUE (waitUntil (
        [&]
        {
            for (auto n : {1, 2, 3, 11, 12})
                if (tracePath (n) != expected (n))
                    return false;

            return page->getIsPrepared();
        }));

    // Exactly what was asked for.
    EXPECT_TRUE (tracePath (4).isEmpty());
    EXPECT_TRUE (tracePath (5).isEmpty());
}

TEST_F (FrequencyResponseWorker, DestroyingThePageWhileTheWorkerWaitsEndsAtOnce)
{
    makePage();
    pumpMessages (10);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    page.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);

    // The wake-up signal of the stop has been taken by the worker.
    EXPECT_FALSE (waitFftEvent.wait (0));
}

TEST_F (FrequencyResponseWorker, DestroyingThePageDuringAPassLetsThePassFinish)
{
    writeResults ({1, 2, 3});
    makePage();

    Page::mydisplayMode = 3;
    waitFftEvent.signal();

    // The message thread is held: the worker has read its files and waits
    // to publish them.
    ASSERT_TRUE (waitUntil ([] { return ! tracePath (3).isEmpty(); }, false));
    EXPECT_FALSE (page->getIsPrepared());

    const auto start = juce::Time::getMillisecondCounterHiRes();
    page.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
    EXPECT_FALSE (waitFftEvent.wait (0));

    for (auto n : {1, 2, 3})
        EXPECT_EQ (tracePath (n), expectedTrace (n, n, n)) << "path " << n;

    // The worker's abandoned lock request is harmless once delivered.
    pumpMessages (20);
}

TEST_F (FrequencyResponseWorker, MarkersAreStoredAsGiven)
{
    auto& p = makePage();
    EXPECT_EQ (p.getCurrentPosBlue(), 34);
    EXPECT_EQ (p.getCurrentPosGreen(), 400);
    EXPECT_EQ (p.getCurrentPosRed(), 600);

    p.setCurrentPosBlue (-5000);
    p.setCurrentPosGreen (100000);
    p.setCurrentPosRed (INT_MIN);
    EXPECT_EQ (p.getCurrentPosBlue(), -5000);
    EXPECT_EQ (p.getCurrentPosGreen(), 100000);
    EXPECT_EQ (p.getCurrentPosRed(), INT_MIN);

    juce::Image image (juce::Image::RGB, 723, 327, true);
    juce::Graphics g (image);
    p.paintEntireComponent (g, false);
    EXPECT_EQ (image.getPixelAt (360, 160), PixelChecks::pageColour);
}
} // namespace
