#pragma once

#include <juce_core/juce_core.h>

// Holds the reply port and lets through to the framework's OSC decoder only
// the datagrams that the decoder can read safely (see DatagramScreen). Its
// thread reads the port and passes each accepted datagram, in arrival order,
// over loopback to a socket of its own, from which the decoder reads.
class ReplyGate : private juce::Thread
{
public:
    ReplyGate();
    ~ReplyGate() override;

    // Binds the reply port and starts passing datagrams on; false when the
    // port cannot be had.
    bool open (int port);

    // Where the decoder reads the accepted datagrams.
    juce::DatagramSocket& getDecoderSocket() noexcept { return decoderSocket; }

    // Stops the decoder's socket, so that a reader waiting on it returns at once.
    void closeDecoderSocket();

private:
    void run() override;

    juce::DatagramSocket replySocket{false};
    juce::DatagramSocket decoderSocket{false};
    int decoderPort = -1;

    JUCE_DECLARE_NON_COPYABLE (ReplyGate)
};
