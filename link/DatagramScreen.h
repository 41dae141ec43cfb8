#pragma once

#include <juce_core/juce_core.h>

// What may reach the framework's OSC decoder from the network: messages
// with the device's own address and nothing else. The decoder builds a
// string from an address pattern before it checks its characters (the
// framework's UTF-8 handling runs past the end of one whose last character
// is cut short), and the framework's pattern matching of an address full of
// wildcards runs for ever on the message thread: one datagram from any host
// would crash or hang the application. Bundles (which the device never sends
// and the receiver never takes) are turned away too.
namespace DatagramScreen
{
// True for a datagram that starts with the device's address, "/juce/rotaryknob"
// padded with NULs to a whole number of 4-byte words, as the device sends it;
// the decoder checks everything after it itself.
bool passes (const void* data, size_t size);

// True when the bytes are valid UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF. A reply's
// text that is not is read as empty.
bool isValidUtf8 (const char* data, size_t size);

// The same for a text already held.
bool isValidText (const juce::String& text);
} // namespace DatagramScreen
