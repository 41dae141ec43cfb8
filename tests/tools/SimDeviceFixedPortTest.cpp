/*
 * Runs the simulated device program as a child process and checks it from both sides. OSC commands
 * sent to port 9001 must appear as RECV lines on its output. Lines written to its input must
 * produce replies, data blocks or discovery answers, read at the reply port 9002 with the tests'
 * own decoder. Most tests start the device through startDevice, which waits for READY before
 * anything is sent. Each then ends it with terminate and expects exit status 0.
 */
#include "tests/support/SimDeviceProcess.h"
#include "tests/support/UdpListener.h"

#include <gtest/gtest.h>
#include <juce_osc/juce_osc.h>

namespace
{
const juce::String pattern ("/juce/rotaryknob");

// The typed text of a decoded message, built by the tests' own decoder:
// "GN f:-3.5 s:127.0.0.1", or "b:aa000000" for a data block.
juce::String text (const DecodedMessage& m)
{
    juce::StringArray parts;

    if (m.letters().isNotEmpty())
        parts.add (m.letters());

    // When letters() is non-empty, the first two arguments are those letters and already in parts,
    // so printing starts at index 2. For a blob-only message every argument is printed.
    for (size_t i = m.letters().isEmpty() ? 0 : 2; i < m.args.size(); ++i)
    {
        const auto& a = m.args[i];

        if (a.type == 'i')
            parts.add ("i:" + juce::String (a.i));
        else if (a.type == 'f')
            parts.add ("f:" + juce::String (a.f));
        else if (a.type == 's')
            parts.add ("s:" + a.s);
        else if (a.type == 'b')
            parts.add ("b:" + juce::String::toHexString (a.b.getData(), (int)a.b.getSize(), 0));
    }

    return parts.joinIntoString (" ");
}

// Reads little-endian words, the byte order of the device's blocks: the header's "aa000000" reads
// as 170.
juce::int32 wordAt (const juce::MemoryBlock& block, size_t offset)
{
    return (juce::int32)juce::ByteOrder::littleEndianInt (block.begin() + offset);
}

// Same little-endian read, with the bits copied into a float unchanged.
float floatAt (const juce::MemoryBlock& block, size_t offset)
{
    const auto bits = juce::ByteOrder::littleEndianInt (block.begin() + offset);
    float f = 0.0f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

juce::OSCMessage command (char c0, char c1)
{
    // The two letters go as two int32 arguments, which is how letters() reads them back.
    juce::OSCMessage m (pattern);
    m.addInt32 (c0);
    m.addInt32 (c1);
    return m;
}

// The application's side on loopback: its reply port 9002 is bound before
// the device starts, so that nothing the device sends is missed.
class SimDeviceProgram : public ::testing::Test
{
protected:
    std::unique_ptr<SimDeviceProcess> startDevice (juce::StringArray arguments)
    {
        if (! arguments.contains ("--bind-address"))
            arguments.addArray ({"--bind-address", "127.0.0.1"});

        auto device = std::make_unique<SimDeviceProcess> (SIMDEVICE_PATH, arguments);
        device->printOnFailure = true;
        EXPECT_TRUE (device->isRunning());
        // Nothing is sent until the device has printed READY. A missing line records a failure but
        // still returns the device, so its output is printed at the end.
        EXPECT_TRUE (device->waitForLine ("READY").has_value());
        return device;
    }

    void sendToDevice (const juce::OSCMessage& m, const juce::String& host = "127.0.0.1")
    {
        juce::OSCSender sender;
        // An ASSERT here returns only from this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE (sender.connect (host, 9001));
        ASSERT_TRUE (sender.send (m));
    }

    UdpListener app{9002};
};

TEST_F (SimDeviceProgram, AnswersTheHeartbeatUnlessSilent)
{
    ASSERT_TRUE (app.isBound());

    // The same run is done twice. With --silent-heartbeat the device still prints RECV NS, but no
    // reply reaches the app.
    for (const auto silent : {false, true})
    {
        SCOPED_TRACE (silent ? "silent" : "answering");
        auto device = startDevice (silent ? juce::StringArray{"--no-discovery", "--silent-heartbeat"}
                                          : juce::StringArray{"--no-discovery"});

        sendToDevice (command ('N', 'S'));
        EXPECT_EQ (device->waitForLine ("RECV"), juce::String ("RECV NS"));

        // The silent case waits only 300 ms, since no reply is expected there.
        const auto reply = app.receiveMessage (silent ? 300 : 2000);
        EXPECT_EQ (reply.has_value(), ! silent);

        if (reply)
        {
            EXPECT_EQ (reply->address, pattern);
            EXPECT_EQ (reply->typeTags, "ii");
            // The reply carries only the letters O and K, so text() gives "OK".
            EXPECT_EQ (text (*reply), "OK");
            EXPECT_EQ (app.lastSenderHost, "127.0.0.1");
        }

        EXPECT_EQ (device->terminate(), 0);
    }
}

TEST_F (SimDeviceProgram, PrintsEveryReceivedMessageOnOneLine)
{
    auto lv = command ('L', 'V');
    lv.addInt32 (7);
    lv.addFloat32 (-3.5f);

    auto un = command ('U', 'N');
    un.addString ("Stage left");

    juce::MemoryBlock payload;

    // Builds three little-endian words (170, 3, 1400) and zero-pads them to 1024 bytes. In the
    // expected line, the final 0 comes from that padding.
    for (const juce::uint32 w : {170u, 3u, 1400u})
    {
        const auto le = juce::ByteOrder::swapIfBigEndian (w);
        payload.append (&le, 4);
    }

    payload.setSize (1024, true);
    const juce::OSCMessage block (pattern, payload);

    auto mixed = command ('D', 'P');
    mixed.addInt32 (2);
    mixed.addFloat32 (1.25f);
    mixed.addBlob (juce::MemoryBlock (5, true));

    // A letter code outside plain ASCII, as a sign-extension fault would give.
    juce::OSCMessage badLetter (pattern);
    // -56 is not a letter code. The expected line shows the device prints it like an unknown
    // address: RECV OTHER with the address and type tags.
    badLetter.addInt32 (-56);
    badLetter.addInt32 ('V');

    juce::OSCMessage otherAddress ("/other");
    otherAddress.addInt32 (1);
    otherAddress.addString ("x");

    const std::vector<std::pair<juce::OSCMessage, juce::String>> cases{
        {lv, "RECV LV i:7 f:-3.5"},
        {un, "RECV UN s:Stage left"},
        {command ('S', 'R'), "RECV SR"},
        {block, "RECV BLOB 1024 170 3 1400 0"},
        {mixed, "RECV DP i:2 f:1.25 b:5"},
        {badLetter, "RECV OTHER /juce/rotaryknob ii"},
        {otherAddress, "RECV OTHER /other is"},
    };

    auto device = startDevice ({"--no-discovery"});

    for (const auto& [message, expected] : cases)
    {
        sendToDevice (message);
        EXPECT_EQ (device->waitForLine ("RECV"), expected);
    }

    EXPECT_EQ (device->terminate(), 0);
}

TEST_F (SimDeviceProgram, ScriptLinesSendTypedRepliesAndBlocksToTheReplyPort)
{
    ASSERT_TRUE (app.isBound());

    // In script lines a comma splits the letters ("G,N" gives G and N), while "48" gives '4' and
    // '8'. In the block case, i:170 adds aa000000, f:1.5 adds 0000c03f and x:AABB adds aabb. Then
    // z:2 adds 0000 and r:3 adds 000102 in the expected text.
    const std::vector<std::pair<juce::String, juce::String>> cases{
        {"reply G,N f:-3.5 s:127.0.0.1", "GN f:-3.5 s:127.0.0.1"},
        {"reply V,R s:\"1.0 beta 2\" i:-7", "VR s:1.0 beta 2 i:-7"},
        {"reply 48 i:1", "48 i:1"},
        {"reply O,K", "OK"},
        {"block i:170 f:1.5 x:AABB z:2 r:3", "b:aa0000000000c03faabb0000000102"},
        {"marker 187", "b:bb000000"},
        {"header 3 1400", "b:aa0000000300000078050000"},
    };

    auto device = startDevice ({"--no-discovery"});

    for (const auto& [line, expected] : cases)
    {
        SCOPED_TRACE (line);
        device->writeLine (line);
        // The device confirms each script line with DID followed by the line itself.
        EXPECT_EQ (device->waitForLine ("DID"), "DID " + line);

        const auto m = app.receiveMessage (2000);
        ASSERT_TRUE (m.has_value());
        EXPECT_EQ (m->address, pattern);
        EXPECT_EQ (text (*m), expected);
    }

    // A malformed line is reported, sends nothing and is still confirmed.
    device->writeLine ("reply G,N f:abc");
    // ERROR must come before DID, because waitForLine never goes back to lines it passed over.
    EXPECT_TRUE (device->waitForLine ("ERROR").has_value());
    EXPECT_EQ (device->waitForLine ("DID"), juce::String ("DID reply G,N f:abc"));
    // 200 ms of silence at the reply port shows that the bad line sent nothing.
    EXPECT_FALSE (app.receive (200).has_value());

    EXPECT_EQ (device->terminate(), 0);
}

TEST_F (SimDeviceProgram, WaitLinesHoldTheScriptUntilTheCommandArrives)
{
    // This test leaves the port idle longest, so it keeps to a loopback
    // address of its own, away from anything else bound to 127.0.0.1:9001.
    const juce::String loopback ("127.0.0.2");
    UdpListener replies (9002, loopback);
    auto device = startDevice ({"--no-discovery", "--bind-address", loopback, "--reply-host", loopback});

    device->writeLine ("wait S,R 5000");
    device->writeLine ("reply V,R s:1.0");
    // While the wait holds, no script line is confirmed within 300 ms and no reply arrives.
    EXPECT_FALSE (device->waitForLine ("DID", 300).has_value());
    EXPECT_FALSE (replies.receive (10).has_value());

    sendToDevice (command ('S', 'R'), loopback);
    EXPECT_EQ (device->waitForLine ("DID"), juce::String ("DID wait S,R 5000"));
    EXPECT_EQ (device->waitForLine ("DID"), juce::String ("DID reply V,R s:1.0"));
    EXPECT_TRUE (replies.receive (2000).has_value());

    // One S,R meets one wait; the next times out and says so.
    device->writeLine ("wait SR 200");
    // "SR" without a comma is also accepted. The earlier S,R was used up, so this wait times out
    // after 200 ms and prints WAIT-TIMEOUT before DID.
    EXPECT_EQ (device->waitForLine ("WAIT-TIMEOUT"), juce::String ("WAIT-TIMEOUT SR"));
    EXPECT_EQ (device->waitForLine ("DID"), juce::String ("DID wait SR 200"));

    EXPECT_EQ (device->terminate(), 0);
}

TEST_F (SimDeviceProgram, SynthesisedResultIsFramedAsTheDeviceSendsIt)
{
    ASSERT_TRUE (app.isBound());
    auto device = startDevice ({"--no-discovery"});

    device->writeLine ("result 3 synth");
    EXPECT_EQ (device->waitForLine ("DID"), juce::String ("DID result 3 synth"));

    const auto messages = app.drain (300);
    // Nine messages are expected: a 12-byte header blob, six data blobs, a 4-byte marker blob and
    // an MN message with the trace number.
    ASSERT_EQ (messages.size(), 9u);

    std::vector<size_t> sizes;
    juce::MemoryBlock data;

    for (size_t i = 0; i < 8; ++i)
    {
        ASSERT_EQ (messages[i].typeTags, "b");
        sizes.push_back (messages[i].args[0].b.getSize());

        // Only messages 1 to 6 carry data: 5×1024+480 = 5600 bytes, which is 1400 floats, the
        // count in the header.
        if (i > 0 && i < 7)
            data.append (messages[i].args[0].b.getData(), messages[i].args[0].b.getSize());
    }

    EXPECT_EQ (sizes, (std::vector<size_t>{12, 1024, 1024, 1024, 1024, 1024, 480, 4}));
    const auto& header = messages[0].args[0].b;
    EXPECT_EQ (wordAt (header, 0), 170);
    EXPECT_EQ (wordAt (header, 4), 3);
    EXPECT_EQ (wordAt (header, 8), 1400);
    EXPECT_EQ (wordAt (messages[7].args[0].b, 0), 187);
    EXPECT_EQ (text (messages[8]), "MN i:3");

    // 700 magnitudes near unity, then 700 rising frequencies from 20 Hz to 20 kHz.
    ASSERT_EQ (data.getSize(), 5600u);

    for (size_t i = 0; i < 700; ++i)
    {
        EXPECT_GT (floatAt (data, 4 * i), 0.5f);
        EXPECT_LT (floatAt (data, 4 * i), 2.0f);

        if (i > 0)
        {
            // The frequencies start at byte 2800 (700 floats × 4), and each must be greater than
            // the one before.
            EXPECT_GT (floatAt (data, 2800 + 4 * i), floatAt (data, 2800 + 4 * (i - 1)));
        }
    }

    EXPECT_NEAR (floatAt (data, 2800), 20.0f, 0.01f);
    // 5596 is the offset of the last float: 5600 - 4.
    EXPECT_NEAR (floatAt (data, 5596), 20000.0f, 1.0f);

    EXPECT_EQ (device->terminate(), 0);
}

TEST_F (SimDeviceProgram, ScriptFileSendsAResultFromACacheFileThenQuits)
{
    ASSERT_TRUE (app.isBound());

    // A result file as the application caches it: trace number, count, data.
    juce::TemporaryFile cache (".bin"), script (".txt");
    juce::MemoryBlock file, data;

    for (const auto w : {12, 1400})
    {
        const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32)w);
        file.append (&le, 4);
    }

    // Letters 'a' to 'z' repeat, so blobs joined in the wrong order fail the comparison.
    for (int i = 0; i < 5600; ++i)
        data.append (juce::String::charToString ((juce::juce_wchar) ('a' + i % 26)).toRawUTF8(), 1);

    file.append (data.getData(), data.getSize());
    ASSERT_TRUE (cache.getFile().replaceWithData (file.getData(), file.getSize()));
    ASSERT_TRUE (script.getFile().replaceWithText ("# a result, then the end\nresult 11 " +
                                                   cache.getFile().getFullPathName() + "\nquit\n"));

    // Started directly, with no READY wait, because the script runs and quits by itself.
    SimDeviceProcess device (SIMDEVICE_PATH, {"--no-discovery", "--bind-address", "127.0.0.1", "--script",
                                              script.getFile().getFullPathName()});
    EXPECT_EQ (device.waitForExit (3000), 0);

    const auto messages = app.drain (300);
    ASSERT_EQ (messages.size(), 9u);
    // The header reads 170, 11, 1400: the trace number comes from the script line (11), not the
    // file's 12.
    EXPECT_EQ (text (messages[0]), "b:aa0000000b00000078050000");
    EXPECT_EQ (text (messages[8]), "MN i:11");

    juce::MemoryBlock sent;

    for (size_t i = 1; i < 7; ++i)
        sent.append (messages[i].args[0].b.getData(), messages[i].args[0].b.getSize());

    EXPECT_EQ (sent, data);
}

TEST_F (SimDeviceProgram, AnswersDiscoveryWithTheAnnouncedAddress)
{
    const auto padded = [] (const char* text)
    {
        juce::MemoryBlock b (16, true);
        b.copyFrom (text, 0, std::strlen (text));
        return b;
    };

    struct Case
    {
        juce::StringArray arguments;
        juce::MemoryBlock answer;
        int count;
    };

    // --announce-hex 3132 gives the raw bytes "12" with no padding, sent twice as --announce-count
    // asks.
    const std::vector<Case> cases{
        {{"--announce", "10.0.0.2"}, padded ("10.0.0.2"), 1},
        {{}, padded ("127.0.0.1"), 1},
        {{"--announce", "192.168.100.200xyz"}, padded ("192.168.100.200x"), 1},
        {{"--announce-hex", "3132", "--announce-count", "2"}, juce::MemoryBlock ("12", 2), 2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        auto device = startDevice (c.arguments);

        // Bound after the device's own port 9001, so the answer comes here.
        juce::DatagramSocket requester (false);
        ASSERT_TRUE (requester.bindToPort (9001, "127.0.0.1"));
        // 12811 is the port the device takes requests on; the DISCOVERY line names the requester's
        // address and the request's length.
        ASSERT_EQ (requester.write ("127.0.0.1", 12811, "GetIPAddr", 9), 9);
        EXPECT_EQ (device->waitForLine ("DISCOVERY"), juce::String ("DISCOVERY 127.0.0.1:9001 9 bytes"));

        for (int i = 0; i < c.count; ++i)
        {
            ASSERT_EQ (requester.waitUntilReady (true, 2000), 1);
            char buffer[64];
            const auto n = requester.read (buffer, sizeof (buffer), false);
            // jmax keeps a negative read result from being cast to a huge size.
            EXPECT_EQ (juce::MemoryBlock (buffer, (size_t)juce::jmax (0, n)), c.answer);
        }

        // Anything but the request is shown and left unanswered.
        ASSERT_EQ (requester.write ("127.0.0.1", 12811, "GetIP", 5), 5);
        EXPECT_EQ (device->waitForLine ("DISCOVERY"), juce::String ("DISCOVERY 127.0.0.1:9001 5 bytes"));
        // A result of 0 means the 200 ms passed with nothing to read.
        EXPECT_EQ (requester.waitUntilReady (true, 200), 0);

        EXPECT_EQ (device->terminate(), 0);
    }
}

TEST_F (SimDeviceProgram, EndsOnQuitOnEndOfInputWhenAskedAndOnBindFailure)
{
    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        const char* input; // nullptr: close standard input
        std::optional<int> exitsWith;
    };

    // exitsWith nullopt means the device must still be running after 500 ms, since by default end
    // of input does not stop it. An unknown option ends it with status 1.
    const std::vector<Case> cases{
        {"quit", {}, "quit", 0},
        {"end of input, asked", {"--exit-on-eof"}, nullptr, 0},
        {"end of input, default", {}, nullptr, std::nullopt},
        {"bad option", {"--no-such-option"}, nullptr, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto arguments = c.arguments;
        arguments.addArray ({"--no-discovery", "--bind-address", "127.0.0.1"});
        SimDeviceProcess device (SIMDEVICE_PATH, arguments);

        if (c.input != nullptr)
            device.writeLine (c.input);
        else
            device.closeInput();

        // The wait is shorter when no exit is expected; the destructor then terminates the device.
        EXPECT_EQ (device.waitForExit (c.exitsWith ? 3000 : 500), c.exitsWith);
    }

    // An address that is not this host's cannot be bound; nothing is sent.
    SimDeviceProcess unbindable (SIMDEVICE_PATH, {"--bind-address", "192.0.2.1"});
    EXPECT_EQ (unbindable.waitForLine ("BIND-FAILED"), juce::String ("BIND-FAILED 12811"));
    EXPECT_EQ (unbindable.waitForExit (3000), 2);
}
} // namespace
