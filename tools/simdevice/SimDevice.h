#pragma once

#include "link/BlockWriter.h"

#include <juce_osc/juce_osc.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

struct SimDeviceOptions
{
    juce::String bindAddress{"0.0.0.0"};
    juce::String announce;           // empty: see SimDevice::announcedText
    juce::MemoryBlock announceBytes; // exact discovery answer, when set
    bool hasAnnounceBytes = false;
    int announceCount = 1;
    bool discovery = true;
    bool silentHeartbeat = false;
    juce::String replyHost;   // empty: the last requester, else 127.0.0.1
    bool keepUploads = false; // file the data blocks received, as the application files the device's
};

// Plays the loudspeaker controller on the network: answers discovery on
// UDP 12811, prints every device message that arrives on UDP 9001, answers
// the heartbeat, and sends replies and data blocks to UDP 9002 on demand.
//
// JUCE's OSC receiver does not tell who sent a message, and the device must
// answer its sender. So a thread of ours reads port 9001, notes the sender,
// and hands each datagram over loopback to an OSCReceiver that decodes it.
class SimDevice : private juce::OSCReceiver::Listener<juce::OSCReceiver::RealtimeCallback>
{
public:
    SimDevice (const SimDeviceOptions& options, const std::atomic<bool>& stopRequested);
    ~SimDevice() override;

    // Binds every socket and starts listening; the port that failed, or 0
    // when all are bound (-1: the loopback hand-over socket).
    int start();

    // Carries out one script line; false when the line was "quit".
    bool runLine (const juce::String& line);

    juce::String announcedText() const;

    static void printLine (const juce::String& line);

private:
    void stop();
    void discoveryLoop();
    void commandLoop();
    void receiveEach (juce::DatagramSocket& socket,
                      const std::function<void (const char*, int, const juce::String&, int)>& handle);

    void oscMessageReceived (const juce::OSCMessage& message) override;
    void oscBundleReceived (const juce::OSCBundle& bundle) override;

    juce::Result sendReply (const juce::StringArray& tokens);
    juce::Result sendBlock (const juce::MemoryBlock& block);
    juce::Result sendResult (const juce::StringArray& tokens);
    juce::Result sendTo (const juce::String& host, const juce::OSCMessage& message);
    bool waitFor (const juce::String& letters, int timeoutMs);
    void pause (int milliseconds);

    juce::String replyHost();
    void noteSender (const juce::String& host);

    const SimDeviceOptions options;
    const std::atomic<bool>& stopRequested;

    juce::DatagramSocket discoverySocket{false};
    juce::DatagramSocket commandSocket{false};
    juce::DatagramSocket handOverIn{false}, handOverOut{false};
    int handOverPort = 0;
    juce::OSCReceiver receiver{"simdevice osc"};
    juce::WaitableEvent handedOver;

    std::thread discoveryThread, commandThread;
    std::atomic<bool> running{false};

    std::mutex senderLock;
    juce::OSCSender sender;
    juce::String senderHost;

    std::mutex hostLock;
    juce::String lastRequester, currentSender;

    // The uploads received, filed in the Music folder (--keep-uploads).
    std::unique_ptr<BlockWriter> uploads;

    std::mutex receivedLock;
    std::condition_variable receivedChanged;
    std::map<juce::String, int> receivedCount, consumedCount;
};
