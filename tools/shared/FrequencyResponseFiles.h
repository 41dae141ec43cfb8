#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Result files as the device sends them: int32 trace number, int32 count,
// 700 float32 magnitudes, 700 float32 frequencies, little-endian.
struct ResultBytes
{
    static constexpr int samples = 700;

    int traceNumber = 1;
    int count = 1400;
    std::vector<float> magnitudes = std::vector<float> (samples, 1.0f);
    std::vector<float> frequencies = logSpaced();

    // 20 Hz to 19.9 kHz, so that every sample lies left of the page's border.
    static std::vector<float> logSpaced()
    {
        std::vector<float> f ((size_t)samples);

        for (int i = 0; i < samples; ++i)
            f[(size_t)i] = (float)(20.0 * std::pow (10.0, 2.998 * i / (samples - 1)));

        return f;
    }

    std::vector<char> bytes() const
    {
        std::vector<char> out;
        const auto put = [&out] (const void* p)
        {
            juce::uint32 word;
            std::memcpy (&word, p, 4);
            word = juce::ByteOrder::swapIfBigEndian (word);
            const auto* b = reinterpret_cast<const char*> (&word);
            out.insert (out.end(), b, b + 4);
        };

        put (&traceNumber);
        put (&count);

        for (auto m : magnitudes)
            put (&m);

        for (auto f : frequencies)
            put (&f);

        return out;
    }
};

inline void writeFile (const juce::File& file, const std::vector<char>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}
