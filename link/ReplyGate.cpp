#include "link/ReplyGate.h"

#include "link/DatagramScreen.h"

ReplyGate::ReplyGate() : juce::Thread ("reply gate")
{
    if (decoderSocket.bindToPort (0, "127.0.0.1"))
        decoderPort = decoderSocket.getBoundPort();
}

ReplyGate::~ReplyGate()
{
    signalThreadShouldExit();
    replySocket.shutdown();
    stopThread (2000);
}

bool ReplyGate::open (int port)
{
    // The framework makes every datagram socket reusable; a second program
    // on the reply port would take some of the device's replies, so the
    // port is taken alone or not at all.
    replySocket.setEnablePortReuse (false);

    if (decoderPort <= 0 || ! replySocket.bindToPort (port))
        return false;

    startThread();
    return true;
}

void ReplyGate::closeDecoderSocket()
{
    decoderSocket.shutdown();
}

void ReplyGate::run()
{
    // As large as a datagram can be, as the framework's own reader has it.
    juce::HeapBlock<char> buffer (65535);

    while (! threadShouldExit())
    {
        const auto ready = replySocket.waitUntilReady (true, 100);

        if (ready < 0 || threadShouldExit())
            return;

        if (ready == 0)
            continue;

        const auto size = replySocket.read (buffer.get(), 65535, false);

        if (size > 0 && DatagramScreen::passes (buffer.get(), (size_t)size))
            replySocket.write ("127.0.0.1", decoderPort, buffer.get(), size);
    }
}
