#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "app/PanelReplies.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "link/Receiver.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/HeldUdpPorts.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/ReplyDatagrams.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>

namespace
{
// A receiver with no main view: data blocks, M,N and O,K need none.
class BareReceiver : public ::testing::Test
{
protected:
    // Only the chosen unit's datagrams pass the gate: the tests play a
    // unit on loopback.
    void SetUp() override
    {
        waitAbleEvent.reset();
        waitFftEvent.reset();
        sendCommand.setCurrentIpAddr ("127.0.0.1");
    }

    void TearDown() override { sendCommand.setCurrentIpAddr ({}); }

    // Sends one datagram to the receiver's port on loopback and lets the
    // message thread handle what the framework posts.
    void sendDatagram (const void* data, size_t size)
    {
        juce::DatagramSocket socket (false);
        ASSERT_EQ (socket.write ("127.0.0.1", Receiver::replyPort, data, (int)size), (int)size);
        pumpMessages (100);
    }

    void sendMessage (const juce::OSCMessage& m)
    {
        juce::OSCSender sender;
        ASSERT_TRUE (sender.connect ("127.0.0.1", Receiver::replyPort));
        ASSERT_TRUE (sender.send (m));
        pumpMessages (100);
    }

    void receive (const juce::MemoryBlock& b)
    {
        juce::OSCMessage m{Command::addressPattern};
        m.addBlob (b);
        receiver.oscMessageReceived (m);
    }

    TempMusicFolder music;
    PanelReplies replies;
    Receiver receiver{sendCommand, replies};
};

TEST_F (BareReceiver, ResultsAnnouncedByMNAfterTheirBlocks)
{
    using namespace CacheBlocks;
    FrequencyResponseAndCrossoverComponent::mydisplayModeAll = 0;

    receive (resultHeader (3, 1400));
    for (int i = 0; i < 5; ++i)
        receive (payload (1024, i));
    receive (payload (480));
    receive (marker (187));
    EXPECT_EQ (music.file ("reveivefft3.bin").getSize(), 5608);

    receiver.oscMessageReceived (Command::makeMessage ('M', 'N', 5));
    EXPECT_EQ (FrequencyResponseAndCrossoverComponent::mydisplayMode.load(), 3);
    EXPECT_EQ (FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load(), 0);
    EXPECT_TRUE (waitFftEvent.wait (0));

    receive (resultHeader (12, 1400));
    receive (marker (187));
    receiver.oscMessageReceived (Command::makeMessage ('M', 'N', 13));
    EXPECT_EQ (FrequencyResponseAndCrossoverComponent::mydisplayMode.load(), 12);
    EXPECT_EQ (FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load(), 13);
    EXPECT_TRUE (waitFftEvent.wait (0));

    receiver.oscMessageReceived (Command::makeMessage ('M', 'N', 12)); // not above 12: the reload-all value stays
    EXPECT_EQ (FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load(), 13);

    FrequencyResponseAndCrossoverComponent::mydisplayModeAll = 0;
    FrequencyResponseAndCrossoverComponent::mydisplayMode.clear();
}

TEST_F (BareReceiver, RepliesArriveOnPort9002AndRunOnTheMessageThread)
{
    sendMessage (Command::makeMessage ('O', 'K'));
    EXPECT_TRUE (waitAbleEvent.wait (0));

    // Data blocks come the same way.
    juce::OSCMessage m{Command::addressPattern};
    m.addBlob (CacheBlocks::marker (17));
    sendMessage (m);
    juce::OSCMessage data{Command::addressPattern};
    data.addBlob (CacheBlocks::payload (56));
    sendMessage (data);
    juce::OSCMessage close{Command::addressPattern};
    close.addBlob (CacheBlocks::marker (85));
    sendMessage (close);
    EXPECT_EQ (music.file ("reg").getSize(), 56);
}

TEST_F (BareReceiver, OtherAddressPatternsBundlesAndMalformedDatagramsAreDropped)
{
    juce::OSCMessage other{"/juce/other"};
    other.addInt32 ('O');
    other.addInt32 ('K');
    sendMessage (other);

    juce::OSCBundle bundle;
    bundle.addElement (Command::makeMessage ('O', 'K'));
    juce::OSCSender sender;
    ASSERT_TRUE (sender.connect ("127.0.0.1", Receiver::replyPort));
    ASSERT_TRUE (sender.send (bundle));
    pumpMessages (100);

    sendDatagram ("/juce/rotaryknob\0\0\0\0,ii\0", 24); // the type tags promise two ints that never come
    sendDatagram ("OK", 2);

    EXPECT_FALSE (waitAbleEvent.wait (0));

    // The receiver still listens afterwards.
    sendMessage (Command::makeMessage ('O', 'K'));
    EXPECT_TRUE (waitAbleEvent.wait (0));
}

TEST_F (BareReceiver, AnAddressThatIsNotAsciiNeverReachesTheDecoder)
{
    // Stray continuation bytes and a lead byte cut short: the framework's
    // decoder, given this datagram, copies a string of negative size.
    const char datagram[] = "/j\xAE\xAF\xCC\0\0\0";
    sendDatagram (datagram, sizeof (datagram) - 1);
    EXPECT_FALSE (waitAbleEvent.wait (0));

    sendMessage (Command::makeMessage ('O', 'K'));
    EXPECT_TRUE (waitAbleEvent.wait (0));
}

TEST_F (BareReceiver, AnAddressOfWildcardsNeitherHangsNorReachesTheDecoder)
{
    // The framework's pattern matching would compare this address with the
    // device's for ever, on the message thread: the test would not return.
    juce::OSCMessage wildcards{juce::OSCAddressPattern ("/juce/" + juce::String::repeatedString ("*", 89) + ")*nob")};
    wildcards.addInt32 ('O');
    wildcards.addInt32 ('K');
    juce::OSCMessage star{juce::OSCAddressPattern ("/juce/*")};
    star.addInt32 ('O');
    star.addInt32 ('K');

    const auto start = juce::Time::getMillisecondCounterHiRes();
    sendMessage (wildcards);
    sendMessage (star);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0);
    EXPECT_FALSE (waitAbleEvent.wait (0)); // a pattern that matches the device's address is no reply either

    sendMessage (Command::makeMessage ('O', 'K'));
    EXPECT_TRUE (waitAbleEvent.wait (0));
}

TEST_F (BareReceiver, NoOtherPortTakesADatagramFromAnyoneButTheGate)
{
    const auto ports = heldUdpPorts();
    ASSERT_NE (std::find (ports.begin(), ports.end(), Receiver::replyPort), ports.end());
    EXPECT_EQ (ports.size(), 1u); // the gate decodes in the process: no hop to another socket

    const char heartbeat[] = "/juce/rotaryknob\0\0\0\0,ii\0\0\0\0O\0\0\0K";
    const char cutShort[] = "/j\xAE\xAF\xCC\0\0\0"; // crashed the decoder when it got there

    for (const auto port : ports)
    {
        if (port == Receiver::replyPort)
            continue;

        juce::DatagramSocket socket (false);
        EXPECT_EQ (socket.write ("127.0.0.1", port, cutShort, 8), 8);
        EXPECT_EQ (socket.write ("127.0.0.1", port, heartbeat, 32), 32);
    }

    pumpMessages (200);
    EXPECT_FALSE (waitAbleEvent.wait (0));

    sendMessage (Command::makeMessage ('O', 'K'));
    EXPECT_TRUE (waitAbleEvent.wait (0));
}

// A datagram socket on the reply port that is not the receiver's: another
// program's, which may or may not ask for address reuse.
class PortHolder
{
public:
    explicit PortHolder (bool reuse)
    {
        if (reuse)
        {
            juceSocket = std::make_unique<juce::DatagramSocket> (false);
            bound = juceSocket->bindToPort (Receiver::replyPort);
            return;
        }

        handle = ::socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons (Receiver::replyPort);
        address.sin_addr.s_addr = htonl (INADDR_ANY);
        bound = handle >= 0 && ::bind (handle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    }

    ~PortHolder()
    {
        if (handle >= 0)
            ::close (handle);
    }

    bool bound = false;

private:
    int handle = -1;
    std::unique_ptr<juce::DatagramSocket> juceSocket;
};

juce::String connectionErrorDescription()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (alert->getName() == "Connection error")
                return alert->getDescription();

    return {};
}

TEST (ReceiverPort, APortInUseRaisesTheConnectionErrorNamingThePort)
{
    for (const bool reuse : {false, true})
    {
        closeAllAlerts();
        pumpMessages (20);

        {
            PortHolder holder (reuse);
            ASSERT_TRUE (holder.bound) << "reuse " << reuse;

            PanelReplies replies;
            Receiver receiver (sendCommand, replies);
            pumpMessages (200);
        }

        EXPECT_TRUE (connectionErrorDescription().contains ("9002")) << "reuse " << reuse;
        closeAllAlerts();
        pumpMessages (20);
    }

    // Once the port is free again, a new receiver takes it.
    PanelReplies replies;
    Receiver receiver (sendCommand, replies);
    pumpMessages (100);
    EXPECT_TRUE (connectionErrorDescription().isEmpty());
}

// With the reply port taken (another instance, a second run of the tests),
// the main view raises the connection error. Left on the desktop when the
// view goes, the box is taken down by the framework's own shutdown, after
// the timers it needs: the process then dies on its way out.
TEST (ReceiverPort, TheConnectionErrorGoesWithTheMainView)
{
    closeAllAlerts();
    pumpMessages (20);

    PortHolder holder (false);
    ASSERT_TRUE (holder.bound);

    auto view = std::make_unique<MainContentComponent>();
    pumpMessages (200);
    ASSERT_TRUE (connectionErrorDescription().contains ("9002"));

    view.reset();
    EXPECT_TRUE (shownAlertTitles().isEmpty()) << shownAlertTitles().joinIntoString (", ");
    pumpMessages (50);
}
} // namespace

namespace
{
double millisecondsSince (double start)
{
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// Lets the message thread run until the condition holds or the time is up.
bool pumpUntil (const std::function<bool()>& condition, double timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (! condition())
    {
        if (millisecondsSince (start) > timeoutMs)
            return false;

        pumpMessages (1);
    }

    return true;
}

// Holds the gate's reading thread in its first hand-over until released.
struct ReaderHeld
{
    static inline std::atomic<bool> reached{false};
    static inline juce::WaitableEvent released{true};

    static void pauseOnce()
    {
        if (! reached.exchange (true))
            released.wait (10000);
    }

    // Long enough for the decoder, which looks at least every 100 ms, to
    // come by twice.
    static void pauseLong() { juce::Thread::sleep (300); }
};

// Sets the gate's pause while it lives; when it goes, a reading thread still
// held is let go.
struct PauseWhileHandingOver
{
    explicit PauseWhileHandingOver (void (*pause)())
    {
        ReaderHeld::reached = false;
        ReaderHeld::released.reset();
        ReplyGate::handOverPause = pause;
    }

    ~PauseWhileHandingOver()
    {
        ReplyGate::handOverPause = nullptr;
        ReaderHeld::released.signal();
    }
};
} // namespace

// Where the process may pass net.core.rmem_max (as root), the reply port gets
// the whole receive buffer it asks for, however low the system's cap.
TEST (ReceiverPort, AsksPastTheSystemsCapWhereTheProcessMay)
{
    int cap = 0;
    std::ifstream ("/proc/sys/net/core/rmem_max") >> cap;
    ASSERT_GT (cap, 0);

    if (cap > 256 * 1024 * 1024)
        GTEST_SKIP() << "the cap is too high to ask past: " << cap;

    const int request = cap + 1024 * 1024;
    const auto probe = ::socket (AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE (probe, 0);
    const auto mayPass = ::setsockopt (probe, SOL_SOCKET, SO_RCVBUFFORCE, &request, sizeof (request)) == 0;
    ::close (probe);

    // The kernel doubles what it grants, for its own bookkeeping.
    PanelReplies replies;
    Receiver receiver (sendCommand, replies, Receiver::replyPort, request);
    EXPECT_EQ (receiver.getReceiveBufferSize(), 2 * (mayPass ? request : cap)) << "may pass the cap: " << mayPass;
}

// A flood of large blocks while the message thread is busy: the gate holds no
// more than its ceiling, each datagram counted with its header, even when one
// system call brings a whole batch; once all is handled it holds nothing.
TEST (ReplyMemory, TheCeilingHoldsPerDatagramAndAcrossABatch)
{
    TempMusicFolder music;
    sendCommand.setCurrentIpAddr ("127.0.0.1");

    // Room in the kernel for the whole flood, so that it reaches the gate
    // in full batches.
    PanelReplies replies;
    Receiver receiver (sendCommand, replies, Receiver::replyPort, 32 * 1024 * 1024);

    const auto datagram = ReplyDatagrams::block (CacheBlocks::payload (60 * 1024));
    const auto floodSize = 150; // some 9 MB, twice the ceiling
    juce::DatagramSocket unit (false);

    // The reading thread is held on the first datagram while the rest
    // queue up in the kernel.
    const PauseWhileHandingOver pause (&ReaderHeld::pauseOnce);
    ASSERT_EQ (unit.write ("127.0.0.1", Receiver::replyPort, datagram.data(), (int)datagram.size()),
               (int)datagram.size());

    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (! ReaderHeld::reached && millisecondsSince (start) < 5000.0)
        juce::Thread::sleep (1);
    ASSERT_TRUE (ReaderHeld::reached);

    for (int i = 1; i < floodSize; ++i)
        ASSERT_EQ (unit.write ("127.0.0.1", Receiver::replyPort, datagram.data(), (int)datagram.size()),
                   (int)datagram.size());

    ReaderHeld::released.signal();

    // Until the reading thread has taken all there is.
    auto held = receiver.getBytesHeld();
    auto dropped = receiver.getDroppedAtCeiling();

    while (millisecondsSince (start) < 10000.0)
    {
        juce::Thread::sleep (200);

        if (receiver.getBytesHeld() == held && receiver.getDroppedAtCeiling() == dropped && dropped > 0)
            break;

        held = receiver.getBytesHeld();
        dropped = receiver.getDroppedAtCeiling();
    }

    EXPECT_GT (receiver.getDroppedAtCeiling(), 0u) << "the flood never reached the ceiling";
    EXPECT_LE (receiver.getBytesHeld(), ReplyGate::memoryCeiling);

    // The message thread runs until the gate holds nothing, or holds the
    // same for a while: all has been handled then.
    auto lastHeld = receiver.getBytesHeld();
    auto since = juce::Time::getMillisecondCounterHiRes();

    while (receiver.getBytesHeld() > 0 && millisecondsSince (since) < 500.0 && millisecondsSince (start) < 20000.0)
    {
        pumpMessages (5);

        if (receiver.getBytesHeld() != lastHeld)
        {
            lastHeld = receiver.getBytesHeld();
            since = juce::Time::getMillisecondCounterHiRes();
        }
    }

    EXPECT_EQ (receiver.getBytesHeld(), 0u) << "bytes still held once all was handled";

    sendCommand.setCurrentIpAddr ({});
}

// The decoder takes what the reading thread hands over only once it is whole:
// a datagram that it finds half handed over is left until it is.
TEST (ReplyHandOver, ADatagramHalfHandedOverIsLeftUntilItIsWhole)
{
    TempMusicFolder music;
    sendCommand.setCurrentIpAddr ("127.0.0.1");
    PanelReplies replies;
    Receiver receiver (sendCommand, replies);

    // The first datagram this gate sees: nothing it held before could pass
    // for it.
    const auto n = 1000 + juce::Random::getSystemRandom().nextInt (100000);
    FrequencyResponseAndCrossoverComponent::mydisplayModeAll = 0;
    const PauseWhileHandingOver pause (&ReaderHeld::pauseLong);

    juce::OSCSender unit;
    ASSERT_TRUE (unit.connect ("127.0.0.1", Receiver::replyPort));
    ASSERT_TRUE (unit.send (Command::makeMessage ('M', 'N', n)));

    EXPECT_TRUE (
        pumpUntil ([n] { return FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load() == n; }, 3000.0))
        << "the reply came as " << FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load();

    EXPECT_TRUE (pumpUntil ([&] { return receiver.getBytesHeld() == 0; }, 3000.0)) << receiver.getBytesHeld();

    sendCommand.setCurrentIpAddr ({});
    FrequencyResponseAndCrossoverComponent::mydisplayModeAll = 0;
    FrequencyResponseAndCrossoverComponent::mydisplayMode.clear();
}

// The decoder is woken by each datagram, not only by the time it looks by
// itself: replies answered one after the other each come at once.
TEST_F (BareReceiver, EachReplyIsDecodedAsSoonAsItArrives)
{
    juce::OSCSender unit;
    ASSERT_TRUE (unit.connect ("127.0.0.1", Receiver::replyPort));
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE (unit.send (Command::makeMessage ('O', 'K')));
        ASSERT_TRUE (pumpUntil ([] { return waitAbleEvent.wait (0); }, 2000.0)) << "heartbeat answer " << i;
    }

    // Twenty of the decoder's own looks would take two seconds.
    EXPECT_LT (millisecondsSince (start), 1000.0);
}
