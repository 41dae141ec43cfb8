#include "link/ReplyGate.h"

#include "link/Command.h"
#include "link/DatagramScreen.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
bool bindAlone (juce::DatagramSocket& socket)
{
    // The framework makes every datagram socket reusable, which would let
    // another program bind the same loopback port and send from it.
    socket.setEnablePortReuse (false);
    return socket.bindToPort (0, "127.0.0.1");
}

bool connectTo (juce::DatagramSocket& socket, const juce::DatagramSocket& peer)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t)peer.getBoundPort());
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    return ::connect (socket.getRawSocketHandle(), reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
}
} // namespace

ReplyGate::ReplyGate (Command& unitChooser) : juce::Thread ("reply gate"), command (unitChooser)
{
    hopReady = joinHop();
}

ReplyGate::~ReplyGate()
{
    signalThreadShouldExit();
    replySocket.shutdown();
    stopThread (2000);
}

bool ReplyGate::joinHop()
{
    if (! bindAlone (decoderSocket) || ! bindAlone (forwardSocket))
        return false;

    if (! connectTo (decoderSocket, forwardSocket) || ! connectTo (forwardSocket, decoderSocket))
        return false;

    // Whatever reached the decoder's socket before it was connected came
    // from someone else: drop it.
    char discard[1];

    while (::recv (decoderSocket.getRawSocketHandle(), discard, sizeof (discard), MSG_DONTWAIT) >= 0)
    {
    }

    return true;
}

bool ReplyGate::open (int port)
{
    // The framework makes every datagram socket reusable; a second program
    // on the reply port would take some of the device's replies, so the
    // port is taken alone or not at all.
    replySocket.setEnablePortReuse (false);

    if (! hopReady || ! replySocket.bindToPort (port))
        return false;

    startThread();
    return true;
}

bool ReplyGate::fromChosenUnit (const juce::String& senderAddress) const
{
    // Read afresh for every datagram, under the sender's own lock: the unit
    // is chosen on the message thread. A usable address is plain dotted
    // text, as the socket writes a sender's address, so texts compare.
    const auto unit = command.getCurrentIpAddr();
    return Command::isUsableAddress (unit) && senderAddress == unit;
}

void ReplyGate::closeDecoderSocket()
{
    decoderSocket.shutdown();
}

void ReplyGate::run()
{
    // As large as a datagram can be, as the framework's own reader has it.
    juce::HeapBlock<char> buffer (65535);
    const auto forward = forwardSocket.getRawSocketHandle();

    while (! threadShouldExit())
    {
        const auto ready = replySocket.waitUntilReady (true, 100);

        if (ready < 0 || threadShouldExit())
            return;

        if (ready == 0)
            continue;

        juce::String sender;
        int senderPort = 0;
        const auto size = replySocket.read (buffer.get(), 65535, false, sender, senderPort);

        if (size > 0 && fromChosenUnit (sender) && DatagramScreen::passes (buffer.get(), (size_t)size))
            ::send (forward, buffer.get(), (size_t)size, 0);
    }
}
