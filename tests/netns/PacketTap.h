#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Watches the UDP datagrams that cross one interface, both ways, in the
// order they crossed it. Receive-only: it sends nothing.
class PacketTap
{
public:
    struct Datagram
    {
        bool outgoing = false;
        juce::String sourceHost, destinationHost;
        int sourcePort = 0, destinationPort = 0;
        juce::MemoryBlock payload;
    };

    explicit PacketTap (const juce::String& interface);
    ~PacketTap();

    bool isOpen() const { return fd >= 0; }

    // Everything seen since the last call.
    std::vector<Datagram> collect();

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (PacketTap)
};
