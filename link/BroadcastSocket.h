#pragma once

#include <juce_core/juce_core.h>

// The discovery socket. The framework's datagram socket writes only to a
// named host; discovery must reach 255.255.255.255 from its own bound port,
// so the write goes through the socket's raw handle.
class BroadcastSocket
{
public:
    BroadcastSocket();

    bool bindToPort (int port) { return socket.bindToPort (port); }
    int getBoundPort() const { return socket.getBoundPort(); }
    int waitUntilReady (bool forReading, int timeoutMs) { return socket.waitUntilReady (forReading, timeoutMs); }
    int read (void* buffer, int maxBytes, bool blockUntilReady)
    {
        return socket.read (buffer, maxBytes, blockUntilReady);
    }

    // Sends the bytes as one datagram to 255.255.255.255:port. Returns -1
    // when the socket has no handle, else what the platform's send returned.
    int write (int port, const void* data, int numBytes);

private:
    juce::DatagramSocket socket{true};
};
