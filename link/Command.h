#pragma once

#include "link/LinkPorts.h"

#include <juce_core/juce_core.h>
#include <juce_osc/juce_osc.h>

#include <atomic>
#include <functional>

class BroadcastSocket;

// The one sender of device messages. Every user action becomes one OSC
// message to the command port of the chosen unit; while no unit is chosen,
// every message is dropped.
class Command
{
public:
    static constexpr int devicePort = LinkPorts::commandPort;
    static constexpr int discoveryPort = LinkPorts::discoveryPort;
    // Defined here so that code which only builds or screens messages needs
    // no sender.
    static constexpr const char* addressPattern = "/juce/rotaryknob";

    // How long discovery listens for answers, whatever the machine's speed:
    // time for a unit that must first resolve this host's address, or wake
    // its Wi-Fi, and still short enough for a button press.
    static constexpr int discoveryListeningMs = 500;

    // What discovery could not do ("bind error": the command port is taken,
    // "write error": the request could not be sent), for the user to be told.
    using DiscoveryFailure = std::function<void (const juce::String& what)>;

    explicit Command (DiscoveryFailure tellDiscoveryFailure = {});
    ~Command();

    void setCurrentIpAddr (juce::String addr);
    juce::String getCurrentIpAddr();

    // Grows by one each time the chosen unit's address changes: a reply
    // checked under an older number came from a unit no longer chosen.
    juce::uint32 getUnitGeneration() const noexcept { return unitGeneration.load(); }

    // The chosen unit's address and its generation, read together.
    struct Unit
    {
        juce::String address;
        juce::uint32 generation = 0;
    };

    Unit getCurrentUnit();
    int getIpAddrLen();
    juce::String getIpAddr (int i);
    void FindIpAddr();

    void sendFOCommand (int code);
    void sendLVCommand (unsigned char channel, float level);
    void sendPNCommand (unsigned char point);
    void sendAPCommand (int taps);
    void sendHICommand (unsigned char channel, unsigned char one, int frequency, int slope);
    void sendGACommand (float gain);
    void sendCMCommand (unsigned char code);
    void sendMLCommand (float value);
    void sendNLCommand (float value);
    void sendOPCommand (unsigned char process);
    void sendCRCommand (unsigned char on);
    void sendMUCommand (unsigned char muted);
    void sendMTCommand (unsigned char channel, int state);
    void sendNetStatus();
    void sendSECommand (int input);
    void sendSACommand();
    void sendClockSource (int source);
    void sendSampleClock (int code);
    void sendSRCommand();
    void sendCurrentPoint (int blue, int green, int red);
    void sendChannelMode (char mode);
    void sendUnitName (juce::String& name);
    void sendMNCommand (int count);
    void sendBlock (juce::MemoryBlock* block);

    template <typename... Args> void sendDPCommand (int n, Args&&... args)
    {
        sendLetters ('D', 'P', n, std::forward<Args> (args)...);
    }

    template <typename... Args> void sendATCommand (int n, Args&&... args)
    {
        sendLetters ('A', 'T', n, std::forward<Args> (args)...);
    }

    // Builds the device message for two letters and the given arguments,
    // each typed by its own C++ type (floats as f, integers as i, strings
    // as s, memory blocks as b).
    template <typename... Args> static juce::OSCMessage makeMessage (char c0, char c1, Args&&... args)
    {
        juce::OSCMessage message{juce::OSCAddressPattern (addressPattern)};
        addArgument (message, c0);
        addArgument (message, c1);
        (addArgument (message, std::forward<Args> (args)), ...);
        return message;
    }

    // Reads discovery answers from the socket until listeningMs have passed
    // and adds each new one to the list: the text before the first NUL of a
    // datagram's first 16 bytes; shorter datagrams are no answer.
    static void collectAnswers (BroadcastSocket& socket, int listeningMs, juce::Array<juce::String>& into);

    // True for a dotted IPv4 text that can be sent to without a name lookup.
    static bool isUsableAddress (const juce::String& addr);

private:
    static void addArgument (juce::OSCMessage& m, float v) { m.addFloat32 (v); }
    static void addArgument (juce::OSCMessage& m, double v) { m.addFloat32 ((float)v); }
    static void addArgument (juce::OSCMessage& m, int v) { m.addInt32 (v); }
    static void addArgument (juce::OSCMessage& m, char v) { m.addInt32 ((juce::int32)v); }
    static void addArgument (juce::OSCMessage& m, signed char v) { m.addInt32 ((juce::int32)v); }
    static void addArgument (juce::OSCMessage& m, unsigned char v) { m.addInt32 ((juce::int32)v); }
    static void addArgument (juce::OSCMessage& m, const juce::String& v) { m.addString (v); }
    static void addArgument (juce::OSCMessage& m, const juce::MemoryBlock& v) { m.addBlob (v); }

    template <typename... Args> void sendLetters (char c0, char c1, Args&&... args)
    {
        send (makeMessage (c0, c1, std::forward<Args> (args)...));
    }

    void send (const juce::OSCMessage& message);

    DiscoveryFailure discoveryFailed;
    juce::Array<juce::String> ipAddrList;
    juce::String currentIpAddr;
    std::atomic<juce::uint32> unitGeneration{0};
    juce::OSCSender sender;

    // One send (read the address, reconnect the sender, send) is one unit:
    // the watchdog thread and the message thread both send.
    juce::CriticalSection sendLock;

    JUCE_DECLARE_NON_COPYABLE (Command)
};
