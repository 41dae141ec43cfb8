// Feeds arbitrary bytes through the framework's OSC decoding into the reply
// dispatcher and the data-block writer.
//
// An input is a run of datagrams, each preceded by its length in two
// little-endian bytes, so that one input can hold a whole exchange (a marker,
// data blocks, a closing marker, then R,K or M,N).
//
// The framework's OSC decoder is internal to juce::OSCReceiver, so each
// datagram travels as a device's would: over loopback UDP to a
// juce::OSCReceiver whose thread decodes it. A realtime listener and the
// format-error handler report the outcome back at once, which keeps every
// run deterministic. A message whose address pattern matches the device's
// is then handed, on the message thread, to the Receiver of a complete main
// view, as the Receiver's own address listener would; bundles and malformed
// datagrams are dropped, as the Receiver never sees them.

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "link/DatagramScreen.h"
#include "link/Receiver.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace juce
{
// The message loop's own step (juce_linux_Messaging.cpp): dispatches one
// pending message, or returns false when none is waiting. Public API can
// only run the loop for a time, which sleeps when it runs dry.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr size_t maxDatagram = 65507; // the most one UDP datagram can carry

class Decoder : private juce::OSCReceiver::Listener<juce::OSCReceiver::RealtimeCallback>
{
public:
    Decoder()
    {
        if (! socket.bindToPort (0, "127.0.0.1"))
        {
            std::fprintf (stderr, "reply_fuzzer: cannot bind a loopback port\n");
            std::abort();
        }

        port = socket.getBoundPort();
        receiver.addListener (this);
        receiver.registerFormatErrorHandler ([this] (const char*, int) { finish (std::nullopt); });
        receiver.connectToSocket (socket);
    }

    ~Decoder() override
    {
        receiver.disconnect();
        receiver.removeListener (this);
    }

    // The framework's reading of one datagram: the message, or nothing for a
    // bundle or a malformed datagram.
    std::optional<juce::OSCMessage> decode (const uint8_t* data, size_t size)
    {
        // The receiver screens what reaches the decoder (and the decoder's
        // thread ignores datagrams under 4 bytes).
        if (size > maxDatagram || ! DatagramScreen::passes (data, size))
            return std::nullopt;

        done.reset();

        if (sender.write ("127.0.0.1", port, data, (int)size) != (int)size)
        {
            std::fprintf (stderr, "reply_fuzzer: cannot send on loopback\n");
            std::abort();
        }

        if (! done.wait (10000))
        {
            std::fprintf (stderr, "reply_fuzzer: the OSC receiver did not handle a datagram\n");
            std::abort();
        }

        const juce::ScopedLock lock (resultLock);
        return std::move (result);
    }

private:
    void oscMessageReceived (const juce::OSCMessage& m) override { finish (m); }
    void oscBundleReceived (const juce::OSCBundle&) override { finish (std::nullopt); }

    void finish (std::optional<juce::OSCMessage> m)
    {
        {
            const juce::ScopedLock lock (resultLock);
            result = std::move (m);
        }
        done.signal();
    }

    juce::DatagramSocket socket{false};
    juce::DatagramSocket sender{false};
    int port = 0;
    juce::OSCReceiver receiver;
    juce::WaitableEvent done;
    juce::CriticalSection resultLock;
    std::optional<juce::OSCMessage> result;
};

// Runs what the setters posted (asynchronous notifications, the response
// page's lock requests) so that the panels' listeners take part too.
void runPendingMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    Decoder decoder;
    MainContentComponent main;
    const juce::OSCAddress deviceAddress{Command::addressPattern};
    juce::File music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    int runs = 0;
};

Fixture* fixture = nullptr;

juce::File makeHome()
{
    auto home = juce::File::createTempFile ("reply-fuzzer-home");
    home.getChildFile ("Music").createDirectory();
    return home;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The cache files go into a Music folder of the fuzzer's own.
    static const auto home = makeHome();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    std::atexit ([] { home.deleteRecursively(); });

    fixture = new Fixture(); // lives for the whole run, like the application's main view
    runPendingMessages();    // the panels' start-up notifications; no unit is chosen, so nothing is sent

    // The main view's threads wait on the global events; they must be stopped
    // (as closing the window stops them) before exit destroys those events.
    std::atexit (
        []
        {
            delete fixture;
            fixture = nullptr;
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = *fixture;

    while (size >= 2)
    {
        const auto length = std::min ((size_t)(data[0] | (data[1] << 8)), size - 2);
        const auto* datagram = data + 2;
        data += 2 + length;
        size -= 2 + length;

        if (auto message = f.decoder.decode (datagram, length))
            if (message->getAddressPattern().matches (f.deviceAddress))
                f.main.receiver.oscMessageReceived (*message);

        runPendingMessages();
    }

    // Each input starts with no cache file open.
    const char close[] = {85, 0, 0, 0};
    Receiver::blockWriter.write (close, sizeof (close));

    // Traces of every number pile up as files; start afresh now and then.
    if (++f.runs % 4096 == 0)
        for (const auto& file : f.music.findChildFiles (juce::File::findFiles, false))
            file.deleteFile();

    return 0;
}
