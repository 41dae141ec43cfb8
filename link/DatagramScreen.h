#pragma once

#include <juce_core/juce_core.h>

// What may reach the framework's OSC decoder from the network. The decoder
// builds a string from an address pattern before it checks its characters,
// and the framework's UTF-8 handling runs past the end of a string whose
// last character is cut short: one such datagram from any host would crash
// the application. Bundles (which the device never sends and the receiver
// never takes) are turned away too, as their elements hold addresses as well.
namespace DatagramScreen
{
// True for a datagram that starts with an OSC message address of printable
// ASCII ended by a NUL; the decoder checks everything after it itself.
bool passes (const void* data, size_t size);

// True when the text is valid UTF-8; a reply's text that is not is read as empty.
bool isValidText (const juce::String& text);
} // namespace DatagramScreen
