// How many V,A meter replies the message thread dispatches per second.
//
//   reply_bench [replies]
//
// Builds the whole main view (its receiver binds UDP 9002, so run it where
// nothing else uses that port, e.g. `unshare -n` with lo up) and measures:
//  1. dispatch alone: oscMessageReceived called in a loop on the message
//     thread, the meters' posted notifications run after every reply;
//  2. the whole road: the replies sent as datagrams to 127.0.0.1:9002 in
//     bursts, through the receiver's gate (its reading and its decoding
//     thread) and the message loop, timed until a closing O,K has been
//     dispatched. Datagrams that the kernel dropped (its UDP receive-buffer
//     errors) are counted.

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "link/Receiver.h"
#include "tools/shared/ReplyDatagrams.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

juce::OSCMessage meterReply (int k)
{
    auto m = Command::makeMessage ('V', 'A');

    // Levels that move a little from reply to reply, as a running signal does.
    for (int i = 0; i < 20; ++i)
        m.addFloat32 ((float)(100000 + (k * 37 + i * 1013) % 500000));

    m.addString (sendCommand.getCurrentIpAddr());
    return m;
}

void runMessagesFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}
} // namespace

int main (int argc, char** argv)
{
    const int replies = argc > 1 ? std::max (1, std::atoi (argv[1])) : 100000;

    auto home = juce::File::createTempFile ("reply-bench-home");
    home.getChildFile ("Music").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        MainContentComponent main;
        runMessagesFor (200); // start-up notifications

        // The gate passes the chosen unit's datagrams only: the bench plays
        // that unit on loopback.
        sendCommand.setCurrentIpAddr ("127.0.0.1");

        std::vector<juce::OSCMessage> stream;
        stream.reserve ((size_t)replies);
        for (int k = 0; k < replies; ++k)
            stream.push_back (meterReply (k));

        // 1a. Dispatch alone: the reply's own work (meter maths, the panels'
        // setters); the notifications they post are run once at the end.
        {
            const auto start = Clock::now();

            for (const auto& m : stream)
                main.receiver.oscMessageReceived (m);

            const auto s = secondsSince (start);
            runMessagesFor (50);
            std::printf ("dispatch alone: %d V,A replies in %.3f s = %.0f replies/s (%.1f us each)\n", replies, s,
                         replies / s, 1.0e6 * s / replies);
        }

        // 1b. Dispatch, then the meters' posted notifications after every reply.
        {
            const auto start = Clock::now();

            for (const auto& m : stream)
            {
                main.receiver.oscMessageReceived (m);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
            }

            const auto s = secondsSince (start);
            std::printf ("dispatch with the meters' notifications after each: %d V,A replies in %.3f s = %.0f "
                         "replies/s (%.1f us each)\n",
                         replies, s, replies / s, 1.0e6 * s / replies);
        }

        // 2. Through the socket, the gate's two threads and the message loop.
        {
            juce::OSCSender sender;
            sender.connect ("127.0.0.1", Receiver::replyPort);
            const auto droppedBefore = ReplyDatagrams::udpReceiveBufferErrors();
            waitAbleEvent.reset();

            const auto start = Clock::now();
            const int burst = 50;

            for (int k = 0; k < replies; k += burst)
            {
                for (int i = k; i < std::min (replies, k + burst); ++i)
                    sender.send (stream[(size_t)i]);

                runMessagesFor (1);
            }

            sender.send (Command::makeMessage ('O', 'K'));

            while (! waitAbleEvent.wait (0) && secondsSince (start) < 600.0)
                runMessagesFor (1);

            const auto s = secondsSince (start);
            const auto dropped = ReplyDatagrams::udpReceiveBufferErrors() - droppedBefore;
            const auto handled = replies - (int)std::max (0L, dropped);
            std::printf ("through UDP 9002: %d V,A replies sent in bursts of %d, %ld dropped by the kernel, "
                         "the rest handled in %.3f s = %.0f replies/s\n",
                         replies, burst, dropped, s, handled / s);
        }
    }

    home.deleteRecursively();
    return 0;
}
