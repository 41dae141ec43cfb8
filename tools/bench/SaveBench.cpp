// How long saving and loading a full-size parameter file take, against the
// time xmllint needs just to read the file, and how long the message thread
// stalls while a save runs on its thread and while a load runs on it.
//
//   save_bench [runs]
//
// (One run is the short one the test suite makes, to see that it still runs.)
//
// Works in a temporary HOME (its Music folder holds the generated caches:
// the three tables, two spectra of 32,771 words and eight results of 5,608
// bytes, some 85,000 elements). Needs a display for the progress window
// (run it under xvfb-run), xmllint (libxml2-utils), and a network namespace
// of its own for the main view's reply port (unshare -n).

#include "app/DemoBackgroundThread.h"
#include "app/MainComponent.h"
#include "app/ParameterLoader.h"
#include "files/ParameterFile.h"
#include "files/ParameterFileReader.h"
#include "link/CacheFiles.h"
#include "tools/shared/BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using BenchTiming::Clock;
using BenchTiming::median;
using BenchTiming::msSince;

// A file saved after the processing: six point results, then the left and
// right ones.
constexpr int pointResults = 6;
constexpr int savedResults = pointResults + 2;

void putWords (const juce::String& path, int count, juce::uint32 seed)
{
    juce::MemoryOutputStream bytes;
    juce::Random random ((juce::int64)seed);

    for (int i = 0; i < count; ++i)
        bytes.writeInt (random.nextInt()); // any bit pattern, as float data has

    juce::File (path).replaceWithData (bytes.getData(), bytes.getDataSize());
}

void makeCaches()
{
    // The spectra as large as a unit sends them today.
    constexpr int spectrumWords = 32771;

    putWords (CacheFiles::cachePath (CacheFiles::regName), (int)CacheFiles::regWords, 1);
    putWords (CacheFiles::cachePath (CacheFiles::crossName), (int)CacheFiles::crossWords, 2);
    putWords (CacheFiles::cachePath (CacheFiles::amplitudeName), (int)CacheFiles::amplitudeWords, 3);
    putWords (CacheFiles::cachePath (CacheFiles::leftSpectrumName), spectrumWords, 4);
    putWords (CacheFiles::cachePath (CacheFiles::rightSpectrumName), spectrumWords, 5);

    for (int n = 1; n <= pointResults; ++n)
        putWords (CacheFiles::resultPath (n), 1402, (juce::uint32)n + 10);

    for (int n : {11, 12})
        putWords (CacheFiles::resultPath (n), 1402, (juce::uint32)n + 10);
}

XmlChildList settings()
{
    XmlChildList list;
    list.add ("circle0", "x", "294", "y", "106").add ("circle1", "x", "494", "y", "106");
    list.add ("p1", "p1x", "5", "p1y", "112").add ("p2", "p2x", "688", "p2y", "112");

    for (auto tag : {"micGain", "signal", "m48v", "muteStatus", "bypassStatus", "masterValue", "anaAes", "clockSource",
                     "stereoFormat", "with", "amptitude", "red", "green", "blue", "freq1", "freq2"})
        list.add (tag, tag, "190");

    list.add ("maxNum", "maxNum", juce::String (pointResults))
        .add ("textNote", "textNote", "living room, <front> & \"rear\"");
    return list;
}

// Records the longest gap between the callbacks of a 1 ms timer.
struct StallMeter : public juce::Timer
{
    StallMeter() { startTimer (1); }
    ~StallMeter() override { stopTimer(); }

    void timerCallback() override
    {
        const auto now = Clock::now();

        if (started)
            longest = std::max (longest, std::chrono::duration<double, std::milli> (now - last).count());

        started = true;
        last = now;
    }

    bool started = false;
    Clock::time_point last;
    double longest = 0.0;
};

bool alertShown (const juce::String& title)
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* w = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (w->getName() == title && w->isVisible())
                return true;

    return false;
}

// Runs the message loop for `ms` while a 1 ms timer measures it.
double longestGap (int ms)
{
    StallMeter meter;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    return meter.longest;
}

// One save through the save thread and its progress window; the longest
// stall of the message thread while it ran.
double stallDuringSave (const juce::File& target)
{
    StallMeter meter;
    (new DemoBackgroundThread (pointResults, target, settings()))->launchThread();

    for (int i = 0; i < 1000 && ! alertShown (" "); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* w = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            w->exitModalState (0);

    return meter.longest;
}

juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    const int runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 9;

    auto home = juce::File::createTempFile ("save_bench");
    home.getChildFile ("Music").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juce;

    makeCaches();
    const auto target = home.getChildFile ("Music").getChildFile ("full.parameter");
    const auto list = settings();

    std::vector<double> ours, lint, reads;

    for (int i = 0; i < runs; ++i)
    {
        const auto start = Clock::now();
        const auto result = ParameterFile::write (target, list, pointResults);
        ours.push_back (msSince (start));

        if (result.failed())
        {
            std::printf ("save failed: %s\n", result.getErrorMessage().toRawUTF8());
            return 1;
        }

        juce::String error;
        const auto readStart = Clock::now();
        const auto contents = ParameterFileReader::read (target, error);
        reads.push_back (msSince (readStart));

        if (! contents.has_value())
        {
            std::printf ("the saved file did not read back: %s\n", error.toRawUTF8());
            return 1;
        }

        if (contents->results.size() != (size_t)savedResults)
        {
            std::printf ("the saved file read back with %zu results, not %d\n", contents->results.size(), savedResults);
            return 1;
        }

        const auto command = "xmllint --noout '" + target.getFullPathName() + "'";
        const auto lintStart = Clock::now();
        const auto status = std::system (command.toRawUTF8());
        lint.push_back (msSince (lintStart));

        if (status != 0)
        {
            std::printf ("xmllint refused the file\n");
            return 1;
        }
    }

    // The save threads below write `target` again, some of them after the
    // main view has cleared the caches: the load takes a copy made now.
    const auto loadTarget = target.getSiblingFile ("load.parameter");
    target.copyFileTo (loadTarget);

    std::printf ("file: %lld bytes\n", (long long)target.getSize());
    std::printf ("our save (collection and write): median %.1f ms (best %.1f)\n", median (ours),
                 *std::min_element (ours.begin(), ours.end()));
    std::printf ("xmllint --noout on it:           median %.1f ms (best %.1f)\n", median (lint),
                 *std::min_element (lint.begin(), lint.end()));
    std::printf ("ratio save / xmllint: %.2f\n", median (ours) / median (lint));
    std::printf ("our load up to the uploads (read): median %.1f ms (best %.1f)\n", median (reads),
                 *std::min_element (reads.begin(), reads.end()));
    std::printf ("ratio load / xmllint: %.2f\n", median (reads) / median (lint));

    const auto idle = longestGap (500);
    std::vector<double> stalls;

    for (int i = 0; i < std::min (runs, 5); ++i)
        stalls.push_back (stallDuringSave (target));

    std::printf ("message thread, longest gap of a 1 ms timer: idle %.1f ms, during a save %.1f ms (worst of %d)\n",
                 idle, *std::max_element (stalls.begin(), stalls.end()), (int)stalls.size());

    // A whole load runs on the message thread: its length is the stall.
    {
        MainContentComponent view;
        std::vector<double> loads;

        for (int i = 0; i < std::min (runs, 5); ++i)
        {
            const auto start = Clock::now();

            if (! ParameterLoader::load (view, loadTarget))
            {
                std::printf ("the saved file did not load\n");
                return 1;
            }

            loads.push_back (msSince (start));
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        }

        std::printf (
            "message thread during a whole load (result files, uploads built): median %.1f ms, worst %.1f ms\n",
            median (loads), *std::max_element (loads.begin(), loads.end()));
    }

    juce::DeletedAtShutdown::deleteAll();
    home.deleteRecursively();
    return 0;
}
