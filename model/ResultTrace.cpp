#include "model/ResultTrace.h"

#include "link/CacheWords.h"
#include "model/CrossoverMarkers.h"

#include <cmath>

namespace
{
bool readFloat (const void* bytes, std::size_t size, std::size_t offset, float& value)
{
    if (offset + sizeof (float) > size)
        return false;

    value = CacheWords::floatAt (bytes, offset / 4);
    return true;
}

} // namespace

std::optional<ResultTrace> ResultTrace::fromBytes (const void* data, std::size_t size, Kind kind, int width, int height)
{
    if (data == nullptr || size < sizeof (juce::int32))
        return std::nullopt;

    ResultTrace trace;
    trace.traceNumber = (int)CacheWords::at (data, 0);

    for (int i = 0; i < samplesPerResult; ++i)
    {
        float magnitude = 0.0f, frequency = 0.0f;

        // The frequencies come after all magnitudes: once one is missing,
        // so are all that follow.
        if (! readFloat (data, size, headerSize + (std::size_t)i * sizeof (float), magnitude) ||
            ! readFloat (data, size, headerSize + (std::size_t) (samplesPerResult + i) * sizeof (float), frequency))
            break;

        if (! std::isfinite (magnitude) || ! std::isfinite (frequency))
            continue;

        const auto x = (float)CrossoverMarkers::xOf (frequency, width);
        auto y = kind == Kind::point ? (float)(height - 400 - 50.0 * std::log10 (std::abs ((double)magnitude)))
                                     : (float)(-55.0 - magnitude);

        // The first sample always starts the trace where it lies.
        if (i > 0)
        {
            if (! (x < rightCutOff))
                continue;

            if (y > bottomLimit)
                y = bottomLimit;
        }

        // A frequency of 0 Hz or below, or silence at the first sample, has
        // no place on the page.
        if (! std::isfinite (x) || ! std::isfinite (y))
            continue;

        trace.samples.push_back ({x, y});
    }

    return trace;
}

juce::Path ResultTrace::toPath() const
{
    juce::Path path;

    for (size_t i = 0; i < samples.size(); ++i)
    {
        if (i == 0)
            path.startNewSubPath (samples[i]);
        else
            path.lineTo (samples[i]);
    }

    return path;
}
