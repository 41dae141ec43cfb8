#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <variant>
#include <vector>

// A small OSC 1.0 message decoder of the tests' own, independent of the
// framework's encoder, so that a fault in one is not mirrored in the other.
struct DecodedArg
{
    char type = 0; // 'i', 'f', 's' or 'b'
    juce::int32 i = 0;
    float f = 0.0f;
    juce::String s;
    juce::MemoryBlock b;
};

struct DecodedMessage
{
    juce::String address;
    juce::String typeTags; // without the leading comma
    std::vector<DecodedArg> args;

    // The two command letters ("LV") of a device message, or "" for a data block.
    juce::String letters() const;
};

std::optional<DecodedMessage> decodeOsc (const void* data, size_t size);
