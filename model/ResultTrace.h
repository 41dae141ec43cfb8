#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <optional>
#include <vector>

// One measured result as the response page draws it, read from the bytes
// of a result file: int32 trace number, int32 value count (not used),
// 700 float32 magnitudes, then the 700 float32 frequencies in Hz, all
// little-endian. Samples are in page pixels.
struct ResultTrace
{
    enum class Kind
    {
        point,  // traces 1 to 5: magnitude as a linear factor
        channel // traces 11 and 12: level value
    };

    static constexpr int samplesPerResult = 700;
    static constexpr std::size_t headerSize = 8;
    static constexpr std::size_t fullSize = headerSize + 2 * samplesPerResult * sizeof (float);

    // Fixed borders of the page's drawing area (its right border line at
    // the fixed width, and two pixels above its bottom axis line).
    static constexpr float rightCutOff = 713.0f;
    static constexpr float bottomLimit = 295.0f;

    int traceNumber = 0;
    std::vector<juce::Point<float>> samples;

    // Turns a file's bytes into a trace for a page of the given size.
    // Returns nothing when the bytes do not even hold a trace number. A file
    // shorter than the full record gives the samples it holds; a sample with
    // a value that is not a finite number is left out.
    static std::optional<ResultTrace> fromBytes (const void* data, std::size_t size, Kind kind, int width, int height);

    // The first sample starts the path, the others are joined by lines.
    juce::Path toPath() const;
};
