#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/support/UdpListener.h"

#include <functional>
#include <set>
#include <thread>

namespace
{
// A unit on loopback that listens on the device's command port.
class CommandWire : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A listener that failed to bind stops the test before anything is sent.
        ASSERT_TRUE (device.isBound());
        sendCommand.setCurrentIpAddr ("127.0.0.1");
    }

    // Clearing the address leaves no unit chosen between tests.
    void TearDown() override { sendCommand.setCurrentIpAddr ({}); }

    UdpListener device;
};

struct Arg
{
    // One of 'i', 'f' or 's'.
    char type;
    double value; // for i and f
    juce::String text{};
};

struct CommandCase
{
    const char* name;
    std::function<void()> send;
    juce::String letters;
    std::vector<Arg> args; // after the two letters
};

// Kept as a named string so the U,N lambda passes the same text the row expects.
juce::String unitName = "Stage left";

const std::vector<CommandCase>& commandTable()
{
    // Built once on first use and shared by every test that walks the table.
    static const std::vector<CommandCase> table = {
        {"F,O", [] { sendCommand.sendFOCommand (12); }, "FO", {{'i', 12}}},
        {"L,V", [] { sendCommand.sendLVCommand (7, -3.5f); }, "LV", {{'i', 7}, {'f', -3.5}}},
        {"P,N", [] { sendCommand.sendPNCommand (5); }, "PN", {{'i', 5}}},
        {"A,P", [] { sendCommand.sendAPCommand (4096); }, "AP", {{'i', 4096}}},
        {"H,I", [] { sendCommand.sendHICommand (3, 1, 2500, 36); }, "HI", {{'i', 3}, {'i', 1}, {'i', 2500}, {'i', 36}}},
        {"G,A", [] { sendCommand.sendGACommand (-60.0f); }, "GA", {{'f', -60}}},
        {"C,M", [] { sendCommand.sendCMCommand (3); }, "CM", {{'i', 3}}},
        {"M,L", [] { sendCommand.sendMLCommand (208.0f); }, "ML", {{'f', 208}}},
        {"N,L", [] { sendCommand.sendNLCommand (-80.0f); }, "NL", {{'f', -80}}},
        {"O,P", [] { sendCommand.sendOPCommand (0); }, "OP", {{'i', 0}}},
        {"C,R", [] { sendCommand.sendCRCommand (1); }, "CR", {{'i', 1}}},
        {"M,U", [] { sendCommand.sendMUCommand (1); }, "MU", {{'i', 1}}},
        {"M,T", [] { sendCommand.sendMTCommand (5, 1); }, "MT", {{'i', 5}, {'i', 1}}},
        {"N,S", [] { sendCommand.sendNetStatus(); }, "NS", {}},
        {"S,E", [] { sendCommand.sendSECommand (1); }, "SE", {{'i', 1}}},
        {"S,A", [] { sendCommand.sendSACommand(); }, "SA", {}},
        {"C,S", [] { sendCommand.sendClockSource (3); }, "CS", {{'i', 3}}},
        {"S,C", [] { sendCommand.sendSampleClock (1); }, "SC", {{'i', 1}}},
        {"S,R", [] { sendCommand.sendSRCommand(); }, "SR", {}},
        {"C,P", [] { sendCommand.sendCurrentPoint (100, 200, 300); }, "CP", {{'i', 100}, {'i', 200}, {'i', 300}}},
        {"M,D", [] { sendCommand.sendChannelMode ('S'); }, "MD", {{'i', 83}}},
        {"U,N", [] { sendCommand.sendUnitName (unitName); }, "UN", {{'s', 0, "Stage left"}}},
        {"M,N", [] { sendCommand.sendMNCommand (13); }, "MN", {{'i', 13}}},
        {"D,P eight floats",
         [] {
             // D,P with a count of 4, From 13, To 688 and flag 1, followed by eight floats.
             sendCommand.sendDPCommand (4, 13.0f, 688.0f, 1, 1.0f, 300.0f, 500.0f, 24000.0f, 112.0f, 112.0f, 112.0f,
                                        112.0f);
         },
         "DP",
         {{'i', 4},
          {'f', 13},
          {'f', 688},
          {'i', 1},
          {'f', 1},
          {'f', 300},
          {'f', 500},
          {'f', 24000},
          {'f', 112},
          {'f', 112},
          {'f', 112},
          {'f', 112}}},
    };
    return table;
}

void expectMessage (const DecodedMessage& m, const juce::String& letters, const std::vector<Arg>& args)
{
    // Every command shares one OSC address, and the two letters travel as the first two int
    // arguments. L,V with its two values therefore has four arguments in all.
    EXPECT_EQ (m.address, "/juce/rotaryknob");
    // ASSERT stops before the loop could index past the end of a shorter message.
    ASSERT_EQ (m.args.size(), args.size() + 2);
    EXPECT_EQ (m.letters(), letters);
    EXPECT_EQ (m.args[0].type, 'i');
    EXPECT_EQ (m.args[1].type, 'i');

    for (size_t k = 0; k < args.size(); ++k)
    {
        const auto& got = m.args[k + 2];
        EXPECT_EQ (got.type, args[k].type) << "argument " << k;

        if (args[k].type == 'i')
        {
            // Expected numbers are stored as doubles and cast to the wire type before comparing.
            EXPECT_EQ (got.i, (int)args[k].value) << "argument " << k;
        }
        else if (args[k].type == 'f')
        {
            // Floats compare within a few units in the last place.
            EXPECT_FLOAT_EQ (got.f, (float)args[k].value) << "argument " << k;
        }
        else
        {
            // Only 's' rows reach here, and they are compared on their text.
            EXPECT_EQ (got.s, args[k].text);
        }
    }
}
} // namespace

TEST_F (CommandWire, EveryCommandCarriesItsLettersTypesAndValues)
{
    for (const auto& c : commandTable())
    {
        SCOPED_TRACE (c.name);
        // Each send is read back before the next one, so messages cannot be confused.
        c.send();
        const auto m = device.receiveMessage();
        ASSERT_TRUE (m.has_value());
        expectMessage (*m, c.letters, c.args);
        // The datagram must have come from loopback, the address the fixture set.
        EXPECT_EQ (device.lastSenderHost, "127.0.0.1");
    }
}

TEST_F (CommandWire, CurveCommandsTakeTheFullPointBlock)
{
    std::array<float, 128> block{};
    // Values run 0, 0.5, … 63.5, so point k holds k / 2.
    for (size_t k = 0; k < block.size(); ++k)
        block[k] = (float)k * 0.5f;

    // The point block goes out as 128 separate floats after n, From, To and the flag.
    std::apply ([] (auto... v) { sendCommand.sendATCommand (64, 19.5f, 24000.0f, 1, v...); }, block);
    // std::apply spreads the 128 array elements as separate arguments after the four leading ones.
    std::apply ([] (auto... v) { sendCommand.sendDPCommand (64, 13.0f, 688.0f, int (0), v...); }, block);

    for (auto letters : {"AT", "DP"})
    {
        const auto m = device.receiveMessage();
        ASSERT_TRUE (m.has_value());
        EXPECT_EQ (m->letters(), letters);
        // 2 letter ints + 4 leading values + 128 points = 134 arguments.
        ASSERT_EQ (m->args.size(), 2u + 4u + 128u);
        // Tags: two letter ints, n as i, From and To as f, the flag as i, then 128 f.
        EXPECT_EQ (m->typeTags, "iiiffi" + juce::String::repeatedString ("f", 128));
        // Index 133 is the last point, 127 × 0.5.
        EXPECT_FLOAT_EQ (m->args[6 + 127].f, 63.5f);
    }
}

TEST_F (CommandWire, CharactersAreSignExtendedAndBytesZeroExtended)
{
    // A char of -56 must arrive as -56, not 200, and an unsigned char of 200 must arrive as 200.
    sendCommand.sendChannelMode ((char)-56);
    sendCommand.sendPNCommand ((unsigned char)200);

    const auto signedChar = device.receiveMessage();
    const auto unsignedChar = device.receiveMessage();
    ASSERT_TRUE (signedChar && unsignedChar);
    EXPECT_EQ (signedChar->args[2].i, -56);
    EXPECT_EQ (unsignedChar->args[2].i, 200);
}

TEST_F (CommandWire, ADataBlockIsOneBlobWithoutLetters)
{
    juce::MemoryBlock block (1024);
    // The bytes cycle from 0 to 255 four times, so any reordering or cut shows.
    for (size_t k = 0; k < block.getSize(); ++k)
        block[k] = (char)(k & 0xff);

    sendCommand.sendBlock (&block);
    // The null send comes second, so the one blob received belongs to the first call.
    sendCommand.sendBlock (nullptr);

    const auto m = device.receiveMessage();
    ASSERT_TRUE (m.has_value());
    EXPECT_EQ (m->typeTags, "b");
    EXPECT_EQ (m->args[0].b, block);
    EXPECT_FALSE (device.receive (200).has_value()) << "a null block must send nothing";
}

TEST_F (CommandWire, NothingLeavesWhileNoUnitIsChosen)
{
    // With no current unit, neither a blob nor any table command may arrive within 300 ms.
    sendCommand.setCurrentIpAddr ({});

    juce::MemoryBlock block (1024);
    sendCommand.sendBlock (&block);
    for (const auto& c : commandTable())
        c.send();

    EXPECT_FALSE (device.receive (300).has_value());
}

TEST_F (CommandWire, TheNextMessageGoesToTheNewlyChosenUnit)
{
    UdpListener secondUnit (9001, "127.0.0.2");
    ASSERT_TRUE (secondUnit.isBound());

    sendCommand.sendSRCommand();
    sendCommand.setCurrentIpAddr ("127.0.0.2");
    EXPECT_EQ (sendCommand.getCurrentIpAddr(), "127.0.0.2");
    sendCommand.sendSRCommand();
    sendCommand.sendNetStatus();

    // The S,R sent before the switch stays with the first unit; both messages sent after it reach
    // the second.
    EXPECT_EQ (device.drainLetters(), juce::StringArray ("SR"));
    EXPECT_EQ (secondUnit.drainLetters(), juce::StringArray ("SR", "NS"));
}

TEST_F (CommandWire, EachMessageComesFromAConnectionOfItsOwn)
{
    // The device answers on its reply port, never to the source port, so a
    // fresh local port per message is what it expects.
    std::set<int> sourcePorts;

    for (int k = 0; k < 3; ++k)
    {
        sendCommand.sendNetStatus();
        ASSERT_TRUE (device.receive().has_value());
        sourcePorts.insert (device.lastSenderPort);
    }

    // Three messages must come from at least two distinct source ports; one port for all three
    // would fail.
    EXPECT_GT (sourcePorts.size(), 1u);
}

TEST_F (CommandWire, SendsFromTwoThreadsStayWholeDatagrams)
{
    constexpr int perThread = 200;
    // Only the reader touches the counters until it is joined.
    int heartbeats = 0, gains = 0, broken = 0;

    // Read while both threads send, so that the socket's buffer never overflows.
    std::thread reader (
        [&]
        {
            // Reading ends after 500 ms without a datagram, which happens once both senders have
            // stopped.
            while (auto datagram = device.receive (500))
            {
                const auto m = decodeOsc (datagram->getData(), datagram->getSize());

                // A datagram that fails to decode or has the wrong shape counts as broken. A
                // heartbeat has only its two letter arguments, and a gain has one float more.
                if (! m)
                    ++broken;
                else if (m->letters() == "NS" && m->args.size() == 2)
                    ++heartbeats;
                else if (m->letters() == "GA" && m->args.size() == 3 && m->args[2].type == 'f')
                    ++gains;
                else
                    ++broken;
            }
        });

    std::thread watchdog (
        []
        {
            // Runs alongside the main thread's 200 G,A sends below.
            for (int k = 0; k < perThread; ++k)
                sendCommand.sendNetStatus();
        });

    for (int k = 0; k < perThread; ++k)
        sendCommand.sendGACommand ((float)-k * 0.25f);

    // The reader is joined last, since it stops only after the 500 ms silence.
    watchdog.join();
    reader.join();

    // Every one of the 400 datagrams must arrive whole and of the right kind.
    EXPECT_EQ (broken, 0);
    EXPECT_EQ (heartbeats, perThread);
    EXPECT_EQ (gains, perThread);
}

TEST_F (CommandWire, AnAddressThatIsNotADottedAddressFailsSilently)
{
    // Plain text, an out-of-range octet, three octets, malformed bytes, a trailing space and a
    // host name: none of these may send anything.
    for (auto bad : {"not an address", "999.1.1.1", "1.2.3", "\xff\xfe garbage", "127.0.0.1 ", "localhost"})
    {
        sendCommand.setCurrentIpAddr (juce::String::fromUTF8 (bad));
        sendCommand.sendSRCommand();
        sendCommand.sendNetStatus();
    }

    sendCommand.setCurrentIpAddr ("127.0.0.1");
    sendCommand.sendSRCommand();
    // Only the final S,R arrives, so none of the twelve earlier sends went out and the sender
    // still works.
    EXPECT_EQ (device.drainLetters(), juce::StringArray ("SR"));
}
