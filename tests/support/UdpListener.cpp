/*
 * Binds a UDP socket and returns raw datagrams, or OSC messages decoded by decodeOsc. drain keeps
 * reading until a wait of quietMs passes with nothing. drainLetters reduces that result to each
 * message's two command letters.
 */
#include "tests/support/UdpListener.h"

#include <sys/socket.h>

UdpListener::UdpListener (int port, const juce::String& address)
{
    bound = socket.bindToPort (port, address);

    // A large buffer, so that a burst of messages is not dropped while a
    // slow (sanitized) test reads them.
    const int bytes = 4 * 1024 * 1024;
    // SO_RCVBUFFORCE can go past the system limit but needs privilege. When it is refused, the
    // plain SO_RCVBUF request is made instead.
    if (setsockopt (socket.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof (bytes)) != 0)
        setsockopt (socket.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof (bytes));
}

std::optional<juce::MemoryBlock> UdpListener::receive (int timeoutMs)
{
    // An unbound socket and a timeout both give nullopt.
    if (! bound || socket.waitUntilReady (true, timeoutMs) != 1)
        return std::nullopt;

    // 65536 bytes is enough for any UDP datagram payload.
    juce::HeapBlock<char> buffer (65536);
    const auto n = socket.read (buffer, 65536, false, lastSenderHost, lastSenderPort);

    if (n < 0)
        return std::nullopt;

    return juce::MemoryBlock (buffer, (size_t)n);
}

std::optional<DecodedMessage> UdpListener::receiveMessage (int timeoutMs)
{
    if (auto datagram = receive (timeoutMs))
        return decodeOsc (datagram->getData(), datagram->getSize());

    return std::nullopt;
}

std::vector<DecodedMessage> UdpListener::drain (int quietMs)
{
    std::vector<DecodedMessage> messages;

    // A datagram that does not decode is dropped without ending the loop; only a quiet period ends
    // it.
    while (auto datagram = receive (quietMs))
        if (auto m = decodeOsc (datagram->getData(), datagram->getSize()))
            messages.push_back (std::move (*m));

    return messages;
}

juce::StringArray UdpListener::drainLetters (int quietMs)
{
    juce::StringArray letters;

    for (const auto& m : drain (quietMs))
        letters.add (m.letters());

    return letters;
}
