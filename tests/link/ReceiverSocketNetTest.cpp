#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "link/Receiver.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/HeldUdpPorts.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A receiver on its own, with no panels: data blocks, M,N and O,K need none.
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
    Receiver receiver;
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
    ASSERT_GE (ports.size(), 2u); // the gate's own hop to the decoder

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

            Receiver receiver;
            pumpMessages (200);
        }

        EXPECT_TRUE (connectionErrorDescription().contains ("9002")) << "reuse " << reuse;
        closeAllAlerts();
        pumpMessages (20);
    }

    // Once the port is free again, a new receiver takes it.
    Receiver receiver;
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
