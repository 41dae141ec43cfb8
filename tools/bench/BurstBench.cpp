// How many data blocks of a unit's back-to-back burst the receiver keeps.
//
//   burst_bench [--short]
//
// Needs root: it makes two network namespaces of its own, joined by a veth
// pair, and sends nothing outside them. The receiver (UDP 9002, its gate and
// the message loop) lives in the first; the chosen unit, 10.213.0.2, in the
// second. Both go with the process, however it ends.
//
// The unit sends, from a processor that the receiver's threads leave to it,
// marker 119, N blocks of 1,024 bytes back to back, marker 85
// and a heartbeat answer; the blocks missing from psd_L.bin are lost. Runs
// of 128, 512 and 1,024 blocks, 20 each, with the receive buffer the
// receiver asks for, then 128-block runs with the buffer forced to the stock
// 212,992 bytes (asking 106,496: the kernel doubles it). --short: one run of
// 128 blocks with each buffer.

#include "app/Globals.h"
#include "app/PanelReplies.h"
#include "link/BlockMarkers.h"
#include "link/LinkPorts.h"
#include "link/Receiver.h"
#include "tools/shared/ReplyDatagrams.h"
#include "tools/shared/XLibraries.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr const char* appAddress = "10.213.0.1";
constexpr const char* unitAddress = "10.213.0.2";
using LinkPorts::blockSize;
constexpr int stockRequest = 106496; // granted as 212,992

// The unit's thread takes the first processor; the receiver's threads (all
// started after main has pinned itself) the others.
void pinTo (bool receiver)
{
    const auto count = (int)std::thread::hardware_concurrency();

    if (count < 2)
        return;

    cpu_set_t set;
    CPU_ZERO (&set);

    for (auto cpu = receiver ? 1u : 0u; cpu < (receiver ? (unsigned int)count : 1u); ++cpu)
        CPU_SET (cpu, &set);

    ::sched_setaffinity (0, sizeof (set), &set);
}

bool run (const std::string& command)
{
    return std::system (command.c_str()) == 0;
}

int openOwnNamespace()
{
    return ::open ("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
}

// The two namespaces and the unit's socket in the second.
class Namespaces
{
public:
    // Called before any other thread exists: the receiver's namespace is
    // this thread's, and the threads it starts inherit it.
    bool make()
    {
        if (::unshare (CLONE_NEWNET) != 0 || (appNs = openOwnNamespace()) < 0)
            return false;

        if (! run ("ip link set lo up && ip link add hsbA type veth peer name hsbU"))
            return false;

        // The unit's namespace is held by its descriptor alone: it goes when
        // the process does.
        if (::unshare (CLONE_NEWNET) != 0 || (unitNs = openOwnNamespace()) < 0 || ::setns (appNs, CLONE_NEWNET) != 0)
            return false;

        const auto unitPath = "/proc/" + std::to_string (::getpid()) + "/fd/" + std::to_string (unitNs);

        if (! run ("ip link set hsbU netns " + unitPath + " && ip addr add " + appAddress +
                   "/24 dev hsbA && ip link set hsbA up"))
            return false;

        if (! run ("nsenter --net=" + unitPath + " sh -c 'ip link set lo up && ip addr add " + unitAddress +
                   "/24 dev hsbU && ip link set hsbU up'"))
            return false;

        // The unit's socket, made inside its namespace.
        if (::setns (unitNs, CLONE_NEWNET) != 0)
            return false;

        unitSocket = ::socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton (AF_INET, unitAddress, &local.sin_addr);
        const auto bound =
            unitSocket >= 0 && ::bind (unitSocket, reinterpret_cast<sockaddr*> (&local), sizeof (local)) == 0;

        return ::setns (appNs, CLONE_NEWNET) == 0 && bound;
    }

    void send (const std::string& datagram)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons (Receiver::replyPort);
        inet_pton (AF_INET, appAddress, &to.sin_addr);

        // A full transmit queue is the sender's own matter, not a loss.
        while (::sendto (unitSocket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*> (&to),
                         sizeof (to)) < 0 &&
               errno == ENOBUFS)
        {
        }
    }

private:
    int appNs = -1, unitNs = -1, unitSocket = -1;
};

struct Outcome
{
    int lost;
    long kernelDrops;
    double sendMs;
};

// One burst of `blocks` blocks; the heartbeat answer after it marks its end.
Outcome burst (Namespaces& ns, int blocks)
{
    const auto cache = juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("psd_L.bin");
    cache.deleteFile();

    std::vector<std::string> datagrams{ReplyDatagrams::marker (BlockMarkers::leftSpectrum)};
    std::vector<char> data (blockSize);

    for (int b = 0; b < blocks; ++b)
    {
        std::memset (data.data(), b & 0x7f, blockSize);
        datagrams.push_back (ReplyDatagrams::block (data.data(), blockSize));
    }

    datagrams.push_back (ReplyDatagrams::marker (BlockMarkers::endOfRun));
    datagrams.push_back (std::string ("/juce/rotaryknob\0\0\0\0,ii\0\0\0\0O\0\0\0K", 32));

    waitAbleEvent.reset();
    double sendMs = 0.0;
    const auto dropsBefore = ReplyDatagrams::udpReceiveBufferErrors();

    // The unit sends from a processor of its own, as a unit on the network
    // takes none of this host's: on a veth the sender's own system calls
    // carry each datagram into the receiving socket.
    std::thread unit (
        [&]
        {
            pinTo (false);
            const auto start = juce::Time::getMillisecondCounterHiRes();

            for (const auto& d : datagrams)
                ns.send (d);

            sendMs = juce::Time::getMillisecondCounterHiRes() - start;
        });

    // The message thread serves the blocks while they come, until the end
    // (or for 5 s when the answer itself was lost).
    for (int i = 0; i < 5000 && ! waitAbleEvent.wait (0); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    unit.join();

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    const auto kept = cache.existsAsFile() ? (int)(cache.getSize() / (juce::int64)blockSize) : 0;
    return {blocks - kept, ReplyDatagrams::udpReceiveBufferErrors() - dropsBefore, sendMs};
}

void series (Namespaces& ns, int receiveBufferRequest, int blocks, int runs)
{
    PanelReplies replies;
    Receiver receiver (sendCommand, replies, Receiver::replyPort, receiveBufferRequest);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    std::printf ("%5d blocks, receive buffer granted %d bytes: lost per run", blocks, receiver.getReceiveBufferSize());

    int worst = 0;
    long drops = 0;
    double fastest = 1.0e9, slowest = 0.0;

    for (int r = 0; r < runs; ++r)
    {
        const auto outcome = burst (ns, blocks);
        std::printf (" %d", outcome.lost);
        worst = std::max (worst, outcome.lost);
        drops += outcome.kernelDrops;
        fastest = std::min (fastest, outcome.sendMs);
        slowest = std::max (slowest, outcome.sendMs);
        juce::Thread::sleep (20);
    }

    std::printf ("; worst %d, kernel receive-buffer drops %ld; each burst sent in %.2f to %.2f ms\n", worst, drops,
                 fastest, slowest);
    std::fflush (stdout);
}
// Not an application: the framework then forgives the X errors that a box
// on a server with no window manager brings (a run that lost blocks shows one).
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    const auto quick = argc > 1 && std::strcmp (argv[1], "--short") == 0;

    if (::geteuid() != 0)
    {
        std::printf ("burst_bench: skipped, it needs root to make its network namespaces\n");
        return 0;
    }

    keepXLibrariesLoaded();
    pinTo (true);
    Namespaces ns;

    if (! ns.make())
    {
        std::fprintf (stderr, "burst_bench: cannot make the network namespaces\n");
        return 1;
    }

    auto home = juce::File::createTempFile ("burst-bench-home");
    home.getChildFile ("Music").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::JUCEApplicationBase::createInstance = &noApplication;
        juce::ScopedJuceInitialiser_GUI juce;
        sendCommand.setCurrentIpAddr (unitAddress);

        const auto runs = quick ? 1 : 20;

        for (const auto blocks : quick ? std::vector<int>{128} : std::vector<int>{128, 512, 1024})
            series (ns, ReplyGate::receiveBufferRequest, blocks, runs);

        series (ns, stockRequest, 128, runs);
        sendCommand.setCurrentIpAddr ({});
    }

    home.deleteRecursively();
    return 0;
}
