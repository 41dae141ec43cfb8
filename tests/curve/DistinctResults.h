#pragma once

#include "model/ResultTrace.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/FrequencyResponseFiles.h"

// Result files whose contents tell which file a trace came from, for the
// tests of the response page's load pass.
namespace DistinctResults
{
inline ResultBytes resultOf (int fileNumber, int traceNumber)
{
    ResultBytes result;
    result.traceNumber = traceNumber;
    result.magnitudes.assign ((size_t)ResultBytes::samples, 0.01f * (float)fileNumber);
    return result;
}

inline void writeResult (const TempMusicFolder& music, int fileNumber, int traceNumber)
{
    writeFile (music.file ("reveivefft" + juce::String (fileNumber) + ".bin"),
               resultOf (fileNumber, traceNumber).bytes());
}

// The trace that file n gives in trace t (1 to 5, 11, 12) of a page at the
// window's size.
inline juce::Path expectedTrace (int fileNumber, int traceNumber, int trace)
{
    const auto bytes = resultOf (fileNumber, traceNumber).bytes();
    const auto kind = trace > 5 ? ResultTrace::Kind::channel : ResultTrace::Kind::point;
    return ResultTrace::fromBytes (bytes.data(), bytes.size(), kind, 723, 327)->toPath();
}

// What no result file gives: a trace holding it was left alone by the pass.
inline juce::Path sentinel()
{
    juce::Path p;
    p.addRectangle (1.0f, 2.0f, 3.0f, 4.0f);
    return p;
}
} // namespace DistinctResults
