#pragma once

#include "tests/support/OscDecoder.h"

#include <juce_core/juce_core.h>

// Plays the device's command port on loopback: binds 127.0.0.1:port and
// collects every datagram sent there. Tests that use it bind a fixed port,
// so they live in *FixedPortTest.cpp files.
class UdpListener
{
public:
    explicit UdpListener (int port = 9001, const juce::String& address = "127.0.0.1");

    bool isBound() const { return bound; }

    // Waits up to timeoutMs for one datagram; empty when none came.
    std::optional<juce::MemoryBlock> receive (int timeoutMs = 500);

    // Receives and decodes one device message; fails the test when none
    // came or it does not decode.
    std::optional<DecodedMessage> receiveMessage (int timeoutMs = 500);

    // All datagrams that arrive within quietMs of each other, decoded.
    std::vector<DecodedMessage> drain (int quietMs = 100);

    // The letters of every message drained ("GA", "LV", ...).
    juce::StringArray drainLetters (int quietMs = 100);

    juce::String lastSenderHost;
    int lastSenderPort = 0;

private:
    juce::DatagramSocket socket{false};
    bool bound = false;
};
