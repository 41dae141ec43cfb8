/*
 * Runs the simulated device. Start binds a discovery socket and a command socket and gives each
 * its own reading thread. The command thread passes each datagram over loopback to an OSC receiver
 * and waits until the receiver has handled it, so every decoded message can be matched to the host
 * that sent it. Received messages answer heartbeats, are printed, and are counted by their letters
 * so that script waits can see them. Script lines run on the caller's thread through runLine,
 * which sends replies and blocks through one shared sender. Each piece of shared state has its own
 * mutex: the hosts, the sender and the counts.
 */
#include "tools/simdevice/SimDevice.h"
#include "link/BlockMarkers.h"
#include "link/LinkPorts.h"
#include "tools/simdevice/ScriptLine.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>

namespace
{
using LinkPorts::blockSize;
using LinkPorts::commandPort;
using LinkPorts::discoveryPort;
using LinkPorts::replyPort;

// Used by a "wait" line that gives no timeout.
constexpr int defaultWaitMs = 10000;
// Large enough for any UDP payload, so read never has to cut a datagram short.
constexpr int maxDatagram = 65536;
} // namespace

// Uploads are filed only with --keep-uploads. Otherwise uploads stays null, and received blocks
// are printed but not kept.
SimDevice::SimDevice (const SimDeviceOptions& o, const std::atomic<bool>& stop) : options (o), stopRequested (stop)
{
    if (options.keepUploads)
        uploads = std::make_unique<BlockWriter>();
}

// stop joins the threads and disconnects the receiver first, so no callback can run while the
// listener is being removed.
SimDevice::~SimDevice()
{
    stop();
    receiver.removeListener (this);
}

// The static mutex is shared by every caller. Each line is written together with its newline and
// flushed at once, so lines from different threads never mix.
void SimDevice::printLine (const juce::String& line)
{
    // Several threads print; a test reads whole lines, so each goes out at once.
    static std::mutex outputLock;
    const std::lock_guard<std::mutex> lock (outputLock);
    const auto text = line.toStdString() + "\n";
    std::fwrite (text.data(), 1, text.size(), stdout);
    std::fflush (stdout);
}

// Returns 0 on success, the number of the port that failed to bind, or -1 if the loopback
// hand-over socket cannot be bound. Every socket is bound before any thread starts.
int SimDevice::start()
{
    if (options.discovery && ! discoverySocket.bindToPort (discoveryPort, options.bindAddress))
        return discoveryPort;

    if (! commandSocket.bindToPort (commandPort, options.bindAddress))
        return commandPort;

    // The application sends an upload back to back while each datagram here
    // waits for its hand-over; a few hundred of them must fit.
    const int bufferBytes = 4 * 1024 * 1024;
    // On Linux, SO_RCVBUFFORCE can go past the system limit but needs privilege. Without it, the
    // code falls back to SO_RCVBUF, which the kernel caps.
    if (setsockopt (commandSocket.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUFFORCE, &bufferBytes,
                    sizeof (bufferBytes)) != 0)
        setsockopt (commandSocket.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof (bufferBytes));

    // Port 0 lets the kernel choose a free loopback port. The command thread writes to the port
    // that is read back below.
    if (! handOverIn.bindToPort (0, "127.0.0.1"))
        return -1;

    handOverPort = handOverIn.getBoundPort();

    receiver.addListener (this);
    // Signals the hand-over here too, so that an undecodable datagram does not keep the command
    // thread waiting for its full second.
    receiver.registerFormatErrorHandler (
        [this] (const char*, int size)
        {
            printLine ("RECV MALFORMED " + juce::String (size) + " bytes");
            handedOver.signal();
        });
    receiver.connectToSocket (handOverIn);

    // Set before the threads start. Both loops end once it turns false.
    running = true;

    if (options.discovery)
        discoveryThread = std::thread ([this] { discoveryLoop(); });

    commandThread = std::thread ([this] { commandLoop(); });
    return 0;
}

// The threads notice the flag within about 100 ms, or up to a second if the command thread is
// waiting on a hand-over. The guards on joinable make a second call harmless, and the destructor
// makes one.
void SimDevice::stop()
{
    running = false;

    if (discoveryThread.joinable())
        discoveryThread.join();

    if (commandThread.joinable())
        commandThread.join();

    receiver.disconnect();

    const std::lock_guard<std::mutex> lock (senderLock);
    sender.disconnect();
}

// Chooses in this order: the --announce text, then a specific bind address, then the host's local
// address.
juce::String SimDevice::announcedText() const
{
    if (options.announce.isNotEmpty())
        return options.announce;

    // Bound to one address, the device can only be reached there.
    if (options.bindAddress != "0.0.0.0")
        return options.bindAddress;

    return juce::IPAddress::getLocalAddress().toString();
}

void SimDevice::discoveryLoop()
{
    // With --announce-hex, the bytes are sent exactly as given, whatever their length.
    juce::MemoryBlock answer = options.announceBytes;

    if (! options.hasAnnounceBytes)
    {
        // The address text, NUL-padded to the 16 bytes the application reads.
        answer.setSize (16, true);
        const auto text = announcedText().toStdString();
        answer.copyFrom (text.data(), 0, juce::jmin (text.size(), (size_t)16));
    }

    // Every datagram is printed and recorded as the last requester. Only an exact 9-byte
    // "GetIPAddr" gets an answer.
    receiveEach (discoverySocket,
                 [this, &answer] (const char* data, int n, const juce::String& host, int port)
                 {
                     printLine ("DISCOVERY " + host + ":" + juce::String (port) + " " + juce::String (n) + " bytes");
                     noteSender (host);

                     if (n != 9 || std::memcmp (data, "GetIPAddr", 9) != 0)
                         return;

                     // The device answers to the application's discovery port 9001.
                     for (int i = 0; i < options.announceCount; ++i)
                         discoverySocket.write (host, commandPort, answer.getData(), (int)answer.getSize());
                 });
}

// Reads the socket until the device stops, handing each datagram on with
// its sender.
void SimDevice::receiveEach (juce::DatagramSocket& socket,
                             const std::function<void (const char*, int, const juce::String&, int)>& handle)
{
    // Allocated once for the whole loop and reused for every datagram.
    juce::HeapBlock<char> buffer (maxDatagram);

    while (running)
    {
        // The 100 ms timeout makes the loop check running often. A negative result (a socket
        // error) ends the loop for good.
        const auto ready = socket.waitUntilReady (true, 100);

        if (ready < 0)
            break;

        if (ready == 0)
            continue;

        juce::String host;
        int port = 0;
        const auto n = socket.read (buffer, maxDatagram, false, host, port);

        if (n >= 0)
            handle (buffer, n, host, port);
    }
}

// For each datagram the thread records the sender, sends the bytes to the loopback receiver, and
// blocks until a receiver callback signals handedOver or one second passes. After a timeout,
// currentSender may change before a late message is decoded.
void SimDevice::commandLoop()
{
    receiveEach (commandSocket,
                 [this] (const char* data, int n, const juce::String& host, int)
                 {
                     noteSender (host);

                     {
                         const std::lock_guard<std::mutex> lock (hostLock);
                         currentSender = host;
                     }

                     // The OSC receiver drops these without a word; they must still show.
                     if (n < 4)
                     {
                         printLine ("RECV MALFORMED " + juce::String (n) + " bytes");
                         return;
                     }

                     // One datagram at a time, so each decoded message meets its sender.
                     handedOver.reset();

                     if (handOverOut.write ("127.0.0.1", handOverPort, data, n) != n)
                     {
                         printLine ("ERROR cannot hand a datagram over on loopback (is lo up?)");
                         return;
                     }

                     handedOver.wait (1000);
                 });
}

// The heartbeat reply goes to currentSender, the host whose datagram is being decoded, even when
// --reply-host is set. The OK goes out before the RECV line is printed. handedOver is signalled
// last, so the counts are already updated when the command thread moves on.
void SimDevice::oscMessageReceived (const juce::OSCMessage& message)
{
    const auto letters = ScriptLine::lettersOf (message);

    if (letters == "NS" && ! options.silentHeartbeat)
    {
        juce::String host;

        {
            const std::lock_guard<std::mutex> lock (hostLock);
            host = currentSender;
        }

        juce::OSCMessage ok (ScriptLine::devicePattern);
        ok.addInt32 ('O');
        ok.addInt32 ('K');

        const auto result = sendTo (host, ok);

        if (result.failed())
            printLine ("ERROR " + result.getErrorMessage());
    }

    printLine (ScriptLine::describe (message));

    if (letters == "BLOB" && uploads != nullptr)
        uploads->write (message[0].getBlob());

    if (letters.isNotEmpty())
    {
        const std::lock_guard<std::mutex> lock (receivedLock);
        // A wait for these letters, or for "BLOB", can see this count; every command-thread
        // message that lettersOf names is counted.
        ++receivedCount[letters];
        receivedChanged.notify_all();
    }

    handedOver.signal();
}

void SimDevice::oscBundleReceived (const juce::OSCBundle& bundle)
{
    printLine ("RECV OTHER #bundle " + juce::String (bundle.size()));
    handedOver.signal();
}

// Both reading threads call this, so replies follow whichever host sent anything last.
void SimDevice::noteSender (const juce::String& host)
{
    const std::lock_guard<std::mutex> lock (hostLock);
    lastRequester = host;
}

// Chooses in this order: --reply-host, then the last requester, then 127.0.0.1.
juce::String SimDevice::replyHost()
{
    if (options.replyHost.isNotEmpty())
        return options.replyHost;

    const std::lock_guard<std::mutex> lock (hostLock);
    return lastRequester.isNotEmpty() ? lastRequester : juce::String ("127.0.0.1");
}

// The single sender reconnects only when the host changes. senderHost is cleared first, so after a
// failed connect the next call tries again. The lock serialises heartbeat replies from the command
// thread with script sends.
juce::Result SimDevice::sendTo (const juce::String& host, const juce::OSCMessage& message)
{
    const std::lock_guard<std::mutex> lock (senderLock);

    if (host != senderHost)
    {
        sender.disconnect();
        senderHost = {};

        if (! sender.connect (host, replyPort))
            return juce::Result::fail ("cannot open a socket to " + host);

        senderHost = host;
    }

    if (! sender.send (message))
        return juce::Result::fail ("cannot send to " + host + ":" + juce::String (replyPort));

    return juce::Result::ok();
}

// A missing tokens[1] reads as an empty string and is reported as such. The first argument that
// fails to parse stops the reply before anything is sent.
juce::Result SimDevice::sendReply (const juce::StringArray& tokens)
{
    const auto letters = ScriptLine::parseLetters (tokens[1]);

    if (letters.isEmpty())
        return juce::Result::fail ("reply needs two letters, e.g. reply V,R s:1.0");

    juce::OSCMessage message (ScriptLine::devicePattern);
    // Each letter goes out as its character code: "VR" sends 86 and 82.
    message.addInt32 ((juce::int32)letters[0]);
    message.addInt32 ((juce::int32)letters[1]);

    for (int i = 2; i < tokens.size(); ++i)
    {
        const auto result = ScriptLine::addArgument (tokens[i], message);

        if (result.failed())
            return result;
    }

    return sendTo (replyHost(), message);
}

juce::Result SimDevice::sendBlock (const juce::MemoryBlock& block)
{
    // The whole block travels as the single blob argument of one message.
    return sendTo (replyHost(), juce::OSCMessage (ScriptLine::devicePattern, block));
}

// Sends, in order: a header (resultHeader, n, word count), the data in chunks of blockSize bytes,
// an endOfResult marker, and then the reply M,N i:n. It stops at the first send that fails.
juce::Result SimDevice::sendResult (const juce::StringArray& tokens)
{
    juce::MemoryBlock number;

    // N goes through the i: block-word rules, so 0x forms and values up to 0xFFFFFFFF are
    // accepted.
    if (tokens.size() != 3 || ScriptLine::appendBlockWord ("i:" + tokens[1], number).failed())
        return juce::Result::fail ("usage: result N FILE|synth");

    const auto n = (juce::int32)juce::ByteOrder::littleEndianInt (number.getData());
    juce::MemoryBlock data;

    if (tokens[2] == "synth")
    {
        data = ScriptLine::synthResultData();
    }
    else
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (tokens[2]);

        if (! file.loadFileAsData (data))
            return juce::Result::fail ("cannot read " + file.getFullPathName());

        // A cache file as the application writes it starts with n and 1400.
        if (data.getSize() == 5608 && juce::ByteOrder::littleEndianInt (data.begin() + 4) == 1400)
            data.removeSection (0, 8);
    }

    juce::MemoryBlock header;
    ScriptLine::appendInt32 (header, BlockMarkers::resultHeader);
    ScriptLine::appendInt32 (header, n);
    // Counts whole 4-byte words: synth data of 5600 bytes gives 1400. Any trailing partial word is
    // left out of the count but still sent.
    ScriptLine::appendInt32 (header, (juce::int32) (data.getSize() / 4));

    auto result = sendBlock (header);

    for (size_t offset = 0; result.wasOk() && offset < data.getSize(); offset += blockSize)
    {
        const auto size = juce::jmin (blockSize, data.getSize() - offset);
        result = sendBlock (juce::MemoryBlock (data.begin() + offset, size));
    }

    if (result.wasOk())
    {
        juce::MemoryBlock marker;
        ScriptLine::appendInt32 (marker, BlockMarkers::endOfResult);
        result = sendBlock (marker);
    }

    if (result.wasOk())
        result = sendReply ({"reply", "M,N", "i:" + juce::String (n)});

    return result;
}

// Counts already received also satisfy a wait. If two LV messages arrive before any wait, the
// first "wait LV" returns at once and consumes both, so a second one blocks until a third arrives.
bool SimDevice::waitFor (const juce::String& letters, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    std::unique_lock<std::mutex> lock (receivedLock);

    // A wait is met by any message with these letters that came since the
    // last wait for them, also one that came before this wait began.
    while (receivedCount[letters] <= consumedCount[letters])
    {
        if (stopRequested || std::chrono::steady_clock::now() >= deadline)
            return false;

        // The 50 ms wakeups let the loop check the stop flag and the deadline even when nothing
        // arrives.
        receivedChanged.wait_for (lock, std::chrono::milliseconds (50));
    }

    consumedCount[letters] = receivedCount[letters];
    return true;
}

// A negative time acts as 0. Sleeping in steps of at most 20 ms lets a stop signal cut the pause
// short.
void SimDevice::pause (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)juce::jmax (0, milliseconds);

    while (! stopRequested && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (juce::jmin (20, (int)(end - juce::Time::getMillisecondCounter())));
}

// Blank lines and lines starting with # return at once and print nothing. Every other line ends
// with "DID" and its text, printed after any ERROR, so a test can tell when the line is done. Only
// "quit" returns false.
bool SimDevice::runLine (const juce::String& line)
{
    const auto text = line.trim();

    if (text.isEmpty() || text.startsWith ("#"))
        return true;

    const auto tokens = ScriptLine::tokenise (text);
    const auto& command = tokens[0];
    auto result = juce::Result::ok();
    auto keepGoing = true;

    if (command == "reply")
    {
        result = sendReply (tokens);
    }
    else if (command == "block" || command == "marker" || command == "header")
    {
        juce::MemoryBlock block;
        // A marker needs 1 word, a header needs 2, and a block needs at least 1. For marker and
        // header the words are read as i:, so "header 7 1400" sends resultHeader, 7 and 1400.
        const auto expected = command == "marker" ? 2 : command == "header" ? 3 : tokens.size();

        if (command == "header")
            ScriptLine::appendInt32 (block, BlockMarkers::resultHeader);

        if (tokens.size() != expected || tokens.size() < 2)
            result = juce::Result::fail ("usage: block WORD..., marker N, header N COUNT");

        for (int i = 1; result.wasOk() && i < tokens.size(); ++i)
            result = ScriptLine::appendBlockWord (command == "block" ? tokens[i] : "i:" + tokens[i], block);

        if (result.wasOk())
            result = sendBlock (block);
    }
    else if (command == "result")
    {
        result = sendResult (tokens);
    }
    else if (command == "sleep")
    {
        // A missing or non-numeric time reads as 0 and does not pause.
        pause (tokens[1].getIntValue());
    }
    else if (command == "wait")
    {
        // A timeout is reported as WAIT-TIMEOUT rather than ERROR, and the script carries on.
        const auto letters = tokens[1] == "BLOB" ? tokens[1] : ScriptLine::parseLetters (tokens[1]);
        const auto timeoutMs = tokens.size() > 2 ? tokens[2].getIntValue() : defaultWaitMs;

        if (letters.isEmpty())
            result = juce::Result::fail ("usage: wait LETTERS [TIMEOUT_MS]");
        else if (! waitFor (letters, timeoutMs))
            printLine ("WAIT-TIMEOUT " + letters);
    }
    else if (command == "quit")
    {
        keepGoing = false;
    }
    else
    {
        result = juce::Result::fail ("unknown command: " + command);
    }

    if (result.failed())
        printLine ("ERROR " + result.getErrorMessage());

    printLine ("DID " + text);
    return keepGoing;
}
