#pragma once

#include <juce_osc/juce_osc.h>

#include <optional>

// Reads one datagram from the reply port as a device message: the device's
// address (see DatagramScreen), a type-tag string of i, f, s and b only, and
// exactly the arguments it announces, each padded with zeros to a whole
// number of 4-byte words. Anything else gives nothing: bundles, other
// addresses, other type tags, a string with no end, a blob whose size is not
// above 0 or runs past the datagram, missing or non-zero padding, bytes left
// over after the last argument. A string that is not valid UTF-8 is read as
// empty, as a reply's text that cannot be shown.
namespace ReplyDecoder
{
std::optional<juce::OSCMessage> decode (const void* data, size_t size);
} // namespace ReplyDecoder
