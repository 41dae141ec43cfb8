#include <gtest/gtest.h>

#include "app/Globals.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/FrequencyResponseFiles.h"

#include <climits>
#include <functional>
#include <map>

namespace
{
using Page = FrequencyResponseAndCrossoverComponent;
using Kind = ResultTrace::Kind;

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

    // Distinct contents per file, so that a trace tells which file it came from.
    static ResultBytes resultOf (int fileNumber, int traceNumber)
    {
        ResultBytes result;
        result.traceNumber = traceNumber;
        result.magnitudes.assign ((size_t)ResultBytes::samples, 0.01f * (float)fileNumber);
        return result;
    }

    void writeResult (int fileNumber, int traceNumber)
    {
        writeFile (music.file ("reveivefft" + juce::String (fileNumber) + ".bin"),
                   resultOf (fileNumber, traceNumber).bytes());
    }

    void writeResults (std::initializer_list<int> numbers)
    {
        for (auto n : numbers)
            writeResult (n, n);
    }

    // The trace that file n gives in path p.
    static juce::Path expectedTrace (int fileNumber, int traceNumber, int pathNumber)
    {
        const auto bytes = resultOf (fileNumber, traceNumber).bytes();
        const auto kind = pathNumber > 5 ? Kind::channel : Kind::point;
        return ResultTrace::fromBytes (bytes.data(), bytes.size(), kind, 723, 327)->toPath();
    }

    static juce::Path sentinel()
    {
        juce::Path p;
        p.addRectangle (1.0f, 2.0f, 3.0f, 4.0f);
        return p;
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

struct PassCase
{
    const char* name;
    int mode, modeAll;
    std::map<int, int> files;  // file number -> trace number in it
    std::map<int, int> filled; // path -> file number now in it; the others keep what they had
    int modeAllAfter;
};

void PrintTo (const PassCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::map<int, int> everyFile{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {11, 11}, {12, 12}};

class FrequencyResponseLoadPass : public FrequencyResponseWorker, public ::testing::WithParamInterface<PassCase>
{
};

TEST_P (FrequencyResponseLoadPass, FillsThePathsOfTheRequest)
{
    const auto& c = GetParam();

    for (auto [file, trace] : c.files)
        writeResult (file, trace);

    makePage();
    fillTraces (sentinel());
    Page::mydisplayMode = c.mode;
    Page::mydisplayModeAll = c.modeAll;

    ASSERT_TRUE (runPass());

    for (auto n : allPaths)
    {
        const auto found = c.filled.find (n);

        if (found == c.filled.end())
            EXPECT_EQ (tracePath (n), sentinel()) << "path " << n << " should keep its trace";
        else
            EXPECT_EQ (tracePath (n), expectedTrace (found->second, c.files.at (found->second), n))
                << "path " << n << " should hold file " << found->second;
    }

    EXPECT_EQ (Page::mydisplayModeAll.load(), c.modeAllAfter);
}

INSTANTIATE_TEST_SUITE_P (
    Table, FrequencyResponseLoadPass,
    ::testing::Values (
        PassCase{"mode 0 reads no file", 0, 0, everyFile, {}, 0},
        PassCase{"mode 3 reads points 1 to 3", 3, 0, everyFile, {{1, 1}, {2, 2}, {3, 3}}, 0},
        PassCase{"mode 5 reads every point", 5, 0, everyFile, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 0},
        PassCase{"a missing file keeps its path", 3, 0, {{1, 1}, {3, 3}, {4, 4}}, {{1, 1}, {3, 3}}, 0},
        PassCase{"mode 11 reads the left channel", 11, 0, everyFile, {{11, 11}}, 0},
        PassCase{"mode 12 reads both channels", 12, 0, everyFile, {{11, 11}, {12, 12}}, 0},
        PassCase{"full reload with mode 0 reads both channels", 0, 13, everyFile, {{11, 11}, {12, 12}}, 0},
        PassCase{"full reload with mode 2", 2, 13, everyFile, {{1, 1}, {2, 2}, {11, 11}, {12, 12}}, 0},
        PassCase{"full reload with mode 12 reads every file",
                 12,
                 13,
                 everyFile,
                 {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {11, 11}, {12, 12}},
                 0},
        PassCase{"14 is no reload and stays", 0, 14, everyFile, {}, 14},
        PassCase{"the trace number picks the path", 2, 0, {{1, 1}, {2, 4}}, {{1, 1}, {4, 2}}, 0},
        PassCase{"a channel trace in a point file is dropped", 2, 0, {{1, 11}, {2, 2}}, {{2, 2}}, 0},
        PassCase{"a point trace in a channel file is dropped", 12, 0, {{11, 3}, {12, 12}}, {{12, 12}}, 0},
        PassCase{"a trace number of no path is dropped", 1, 0, {{1, 99}}, {}, 0},
        PassCase{"a stray trace number from the device stays within the result files",
                 INT_MAX,
                 13,
                 everyFile,
                 {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {11, 11}, {12, 12}},
                 0},
        PassCase{
            "a negative number reads the channels of a full reload only", -3, 13, everyFile, {{11, 11}, {12, 12}}, 0}));

TEST_F (FrequencyResponseWorker, BadResultFilesDrawNothingFromGarbage)
{
    // Empty, cut in the header, all NaN, all infinite: the traces come out
    // empty or stay as they were, and a pass still completes.
    music.file ("reveivefft1.bin").replaceWithData ("", 0);
    music.file ("reveivefft2.bin").replaceWithData ("\x02\x00", 2);

    auto nanFile = resultOf (3, 3);
    nanFile.magnitudes.assign ((size_t)ResultBytes::samples, std::numeric_limits<float>::quiet_NaN());
    writeFile (music.file ("reveivefft3.bin"), nanFile.bytes());

    auto infiniteFile = resultOf (4, 4);
    infiniteFile.frequencies.assign ((size_t)ResultBytes::samples, std::numeric_limits<float>::infinity());
    writeFile (music.file ("reveivefft4.bin"), infiniteFile.bytes());

    // A short file draws what it holds: its first 10 samples.
    auto shortFile = resultOf (5, 5).bytes();
    shortFile.resize (ResultTrace::headerSize + (ResultBytes::samples + 10) * sizeof (float));
    writeFile (music.file ("reveivefft5.bin"), shortFile);

    auto& p = makePage();
    fillTraces (sentinel());
    Page::mydisplayMode = 5;
    ASSERT_TRUE (runPass());

    EXPECT_EQ (tracePath (1), sentinel());
    EXPECT_EQ (tracePath (2), sentinel());
    EXPECT_TRUE (tracePath (3).isEmpty());
    EXPECT_TRUE (tracePath (4).isEmpty());

    const auto five = tracePath (5);
    int segments = 0;

    for (juce::Path::Iterator it (five); it.next();)
        ++segments;

    EXPECT_EQ (segments, 10);
    EXPECT_TRUE (five.getBounds().isFinite());

    // Painting the page with whatever it holds is harmless.
    juce::Image image (juce::Image::RGB, 723, 327, true);
    juce::Graphics g (image);
    p.paintEntireComponent (g, false);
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
