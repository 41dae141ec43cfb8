#pragma once

#include <juce_core/juce_core.h>

// The first look at a datagram from the reply port: only a message with the
// device's own address goes on to be decoded (see ReplyDecoder). Anything
// else (another address, a pattern of wildcards that would match it, a
// bundle, which the device never sends) is turned away by comparing its
// first 20 bytes, before anything is built from it.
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
} // namespace DatagramScreen
