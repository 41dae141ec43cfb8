// Paint time of the response page: no traces, seven ordinary traces, and
// seven traces read from result files with values far beyond the page (the
// renderer then works on the parts cut to the page). Prints the median and
// the slowest of many paints into an image of the page's size.
// Usage: response_paint_bench [paints]
//        response_paint_bench --short
// The short run (two paints each, without the uncut comparison, whose
// overflow in the renderer a sanitizer build stops at) is the one the test
// suite makes, to see that the bench still runs.

#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "tools/shared/FrequencyResponseFiles.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
using Page = FrequencyResponseAndCrossoverComponent;

juce::Path traceOf (const ResultBytes& file, ResultTrace::Kind kind)
{
    const auto bytes = file.bytes();
    return ResultTrace::fromBytes (bytes.data(), bytes.size(), kind, 723, 327)->toPath();
}

void setAll (const juce::Path& point, const juce::Path& channel)
{
    const juce::ScopedLock sl (Page::pathsLock);

    for (auto* p : {&Page::myPath1, &Page::myPath2, &Page::myPath3, &Page::myPath4, &Page::myPath5})
        *p = point;

    Page::myPathL = channel;
    Page::myPathR = channel;
}

void measure (const char* name, Page& page, int paints)
{
    std::vector<double> ms;
    juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);

    for (int i = 0; i < paints; ++i)
    {
        juce::Graphics g (image);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        page.paintEntireComponent (g, true);
        ms.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }

    std::sort (ms.begin(), ms.end());
    std::printf ("%-44s median %7.3f ms   slowest %7.3f ms\n", name, ms[ms.size() / 2], ms.back());
}
} // namespace

int main (int argc, char** argv)
{
    const bool quick = argc > 1 && juce::String (argv[1]) == "--short";
    const int paints = quick ? 2 : argc > 1 ? juce::jmax (1, atoi (argv[1])) : 200;
    juce::ScopedJuceInitialiser_GUI juce;
    Page page;
    page.setBounds (0, 0, 723, 327);

    measure ("no traces", page, paints);

    // Ordinary: a response wandering over the page.
    ResultBytes point, channel;
    for (int i = 0; i < ResultBytes::samples; ++i)
    {
        point.magnitudes[(size_t)i] = (float)std::pow (10.0, -4.0 - 0.8 * std::sin (i * 0.05));
        channel.magnitudes[(size_t)i] = (float)(-200.0 - 60.0 * std::cos (i * 0.07));
    }
    setAll (traceOf (point, ResultTrace::Kind::point), traceOf (channel, ResultTrace::Kind::channel));
    page.setIsPrepared (true);
    measure ("seven ordinary traces", page, paints);

    // Worst: every line runs from far beyond the page to on it and back,
    // across the whole width; the first sample lies at +3.4e38.
    ResultBytes far, farPoint;
    for (int i = 0; i < ResultBytes::samples; ++i)
    {
        far.magnitudes[(size_t)i] = i % 2 == 0 ? 3.4e38f : -205.0f;
        far.frequencies[(size_t)i] = i % 2 == 0 ? 1.0e-38f : 19000.0f;
        farPoint.magnitudes[(size_t)i] = i % 2 == 0 ? 3.4e38f : 1.0e-4f;
        farPoint.frequencies[(size_t)i] = far.frequencies[(size_t)i];
    }
    far.magnitudes[0] = -3.4e38f;
    farPoint.magnitudes[0] = 1.0e-45f;
    const auto farChannel = traceOf (far, ResultTrace::Kind::channel);
    setAll (traceOf (farPoint, ResultTrace::Kind::point), farChannel);
    measure ("seven traces far beyond the page, crossing", page, paints);

    // Spikes: frequencies in order, every other value far above or below.
    ResultBytes spikes, spikesPoint;
    for (int i = 0; i < ResultBytes::samples; ++i)
    {
        spikes.magnitudes[(size_t)i] = i % 2 == 0 ? 3.4e38f : -205.0f;
        spikesPoint.magnitudes[(size_t)i] = i % 2 == 0 ? 3.4e38f : 1.0e-38f;
    }
    spikes.magnitudes[0] = -3.4e38f;
    setAll (traceOf (spikesPoint, ResultTrace::Kind::point), traceOf (spikes, ResultTrace::Kind::channel));
    measure ("seven traces with spikes far beyond the page", page, paints);

    // Noise of 19 pixels from sample to sample: just short enough to be
    // stroked line by line.
    ResultBytes noisy;
    for (int i = 0; i < ResultBytes::samples; ++i)
        noisy.magnitudes[(size_t)i] = i % 2 == 0 ? -205.0f : -186.0f;
    setAll (traceOf (noisy, ResultTrace::Kind::channel), traceOf (noisy, ResultTrace::Kind::channel));
    measure ("seven traces of 19-pixel noise (stroked)", page, paints);

    // Crossing lines on the page alone, no far value: frequencies out of
    // order cost the renderer as much.
    ResultBytes crossing;
    for (int i = 0; i < ResultBytes::samples; ++i)
    {
        crossing.magnitudes[(size_t)i] = i % 2 == 0 ? -20.0f : -280.0f;
        crossing.frequencies[(size_t)i] = i % 2 == 0 ? 20.0f : 19000.0f;
    }
    setAll (traceOf (crossing, ResultTrace::Kind::channel), traceOf (crossing, ResultTrace::Kind::channel));
    measure ("seven traces crossing the page, on it", page, paints);

    // For comparison: the same far channel trace stroked as it is, which
    // the renderer draws wrongly (its fixed point wraps).
    if (! quick)
    {
        std::vector<double> ms;
        juce::Image image (juce::Image::ARGB, 723, 327, true);

        for (int i = 0; i < paints; ++i)
        {
            juce::Graphics g (image);
            const auto start = juce::Time::getMillisecondCounterHiRes();

            for (int k = 0; k < 7; ++k)
                g.strokePath (farChannel, juce::PathStrokeType (1.0f));

            ms.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }

        std::sort (ms.begin(), ms.end());
        std::printf ("%-44s median %7.3f ms   slowest %7.3f ms\n", "(seven far traces stroked uncut, no page)",
                     ms[ms.size() / 2], ms.back());
    }

    page.setIsPrepared (false);
    return 0;
}
