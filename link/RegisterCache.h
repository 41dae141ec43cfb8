#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

// What reply R,K restores from the device's "reg" cache: 14 little-endian
// int32 words, of which four are settings of the panels.
struct RegisterCache
{
    // Word 3, the master gain as the bits of a linear float factor, in dB;
    // none when it gives no finite level (a factor of 0 or less, or not a number).
    std::optional<float> masterGainDb;

    // Word 9 minus 48, the output configuration, as an LFE FORMAT id; none
    // for codes the table does not know.
    std::optional<int> crossoverModeId;

    // Word 10, the MIC GAIN fader value.
    float micGain = 0.0f;

    // Bits 0 to 3 of word 12: the mutes of the output bands 1 to 4.
    std::array<bool, 4> bandMutes{};

    // None when fewer than 14 words are there: a short file restores nothing
    // rather than settings made up from missing words.
    static std::optional<RegisterCache> fromBytes (const void* data, size_t size);

    // Reads the first 14 words of the file at path; none when it is short,
    // not a regular file (a FIFO, device or directory of that name) or cannot be opened.
    static std::optional<RegisterCache> read (const juce::String& path);
};
