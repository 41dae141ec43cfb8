#pragma once

#include <juce_core/juce_core.h>

class Command;

// Holds the reply port and lets through to the framework's OSC decoder only
// the datagrams of the chosen unit (the address its commands go to) that the
// decoder can read safely (see DatagramScreen); while no unit is chosen
// nothing passes. Its thread reads the port and passes each accepted
// datagram, in arrival order, over loopback to a socket of its own, from
// which the decoder reads.
//
// That hop is a pair of loopback sockets connected to each other, neither
// of them shared: the decoder's socket takes datagrams from the gate alone,
// so no local program can reach the decoder around the screen.
class ReplyGate : private juce::Thread
{
public:
    // The unit whose datagrams pass is the one this sender's commands go to.
    explicit ReplyGate (Command& unitChooser);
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
    bool joinHop();
    bool fromChosenUnit (const juce::String& senderAddress) const;

    Command& command;

    juce::DatagramSocket replySocket{false};
    juce::DatagramSocket forwardSocket{false};
    juce::DatagramSocket decoderSocket{false};
    bool hopReady = false;

    JUCE_DECLARE_NON_COPYABLE (ReplyGate)
};
