// Feeds arbitrary bytes through the reply decoding into the reply
// dispatcher and the data-block writer.
//
// An input is a run of datagrams, each preceded by its length in two
// little-endian bytes, so that one input can hold a whole exchange (a marker,
// data blocks, a closing marker, then R,K or M,N).
//
// Each datagram is decoded as the receiver's gate decodes the chosen unit's
// datagrams, and the message is handed, on the message thread, to the
// Receiver of a complete main view; bundles and malformed datagrams are
// dropped, as the Receiver never sees them.

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "link/Receiver.h"
#include "link/ReplyDecoder.h"

#include <cstdio>
#include <cstdlib>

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
    MainContentComponent main;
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

        if (length <= maxDatagram)
            if (auto message = ReplyDecoder::decode (datagram, length))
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
