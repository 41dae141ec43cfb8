#include "link/Command.h"
#include "link/BroadcastSocket.h"

#include <cmath>
#include <cstring>

#include <arpa/inet.h>

Command::Command (DiscoveryFailure tellDiscoveryFailure) : discoveryFailed (std::move (tellDiscoveryFailure)) {}
Command::~Command() = default;

void Command::setCurrentIpAddr (juce::String addr)
{
    const juce::ScopedLock sl (sendLock);

    if (addr == currentIpAddr)
        return;

    currentIpAddr = addr;
    ++unitGeneration;
}

juce::String Command::getCurrentIpAddr()
{
    const juce::ScopedLock sl (sendLock);
    return currentIpAddr;
}

Command::Unit Command::getCurrentUnit()
{
    const juce::ScopedLock sl (sendLock);
    return {currentIpAddr, unitGeneration.load()};
}

int Command::getIpAddrLen()
{
    return ipAddrList.size();
}

juce::String Command::getIpAddr (int i)
{
    return ipAddrList[i - 1];
}

bool Command::isUsableAddress (const juce::String& addr)
{
    in_addr parsed{};
    return inet_pton (AF_INET, addr.toRawUTF8(), &parsed) == 1;
}

void Command::send (const juce::OSCMessage& message)
{
    const juce::ScopedLock sl (sendLock);

    if (currentIpAddr.isEmpty())
        return;

    // A discovery answer is taken as it stands; a text that is not a
    // dotted address would make the socket ask a name server, so such a
    // message is lost like any other that cannot be sent.
    if (! isUsableAddress (currentIpAddr))
        return;

    sender.connect (currentIpAddr, devicePort);
    sender.send (message);

    // Each message has its own connection; holding none between messages
    // also means no socket outlives the framework at exit.
    sender.disconnect();
}

void Command::sendFOCommand (int code)
{
    sendLetters ('F', 'O', code);
}
void Command::sendLVCommand (unsigned char channel, float level)
{
    sendLetters ('L', 'V', channel, level);
}
void Command::sendPNCommand (unsigned char point)
{
    sendLetters ('P', 'N', point);
}
void Command::sendAPCommand (int taps)
{
    sendLetters ('A', 'P', taps);
}

void Command::sendHICommand (unsigned char channel, unsigned char one, int frequency, int slope)
{
    sendLetters ('H', 'I', channel, one, frequency, slope);
}

void Command::sendGACommand (float gain)
{
    sendLetters ('G', 'A', gain);
}
void Command::sendCMCommand (unsigned char code)
{
    sendLetters ('C', 'M', code);
}
void Command::sendMLCommand (float value)
{
    sendLetters ('M', 'L', value);
}
void Command::sendNLCommand (float value)
{
    sendLetters ('N', 'L', value);
}
void Command::sendOPCommand (unsigned char process)
{
    sendLetters ('O', 'P', process);
}
void Command::sendCRCommand (unsigned char on)
{
    sendLetters ('C', 'R', on);
}
void Command::sendMUCommand (unsigned char muted)
{
    sendLetters ('M', 'U', muted);
}
void Command::sendMTCommand (unsigned char channel, int state)
{
    sendLetters ('M', 'T', channel, state);
}
void Command::sendNetStatus()
{
    sendLetters ('N', 'S');
}
void Command::sendSECommand (int input)
{
    sendLetters ('S', 'E', input);
}
void Command::sendSACommand()
{
    sendLetters ('S', 'A');
}
void Command::sendClockSource (int source)
{
    sendLetters ('C', 'S', source);
}
void Command::sendSampleClock (int code)
{
    sendLetters ('S', 'C', code);
}
void Command::sendSRCommand()
{
    sendLetters ('S', 'R');
}
void Command::sendCurrentPoint (int blue, int green, int red)
{
    sendLetters ('C', 'P', blue, green, red);
}
void Command::sendChannelMode (char mode)
{
    sendLetters ('M', 'D', mode);
}
void Command::sendUnitName (juce::String& name)
{
    sendLetters ('U', 'N', name);
}
void Command::sendMNCommand (int count)
{
    sendLetters ('M', 'N', count);
}

void Command::sendBlock (juce::MemoryBlock* block)
{
    if (block == nullptr)
        return;

    juce::OSCMessage message{juce::OSCAddressPattern (addressPattern)};
    message.addBlob (*block);
    send (message);
}

// The answer is not checked to be an address; bytes that are not UTF-8 are
// kept one character per byte, so any answer can be shown on a button.
static juce::String answerText (const char* bytes, int numBytes)
{
    if (juce::CharPointer_UTF8::isValidString (bytes, numBytes))
        return juce::String::fromUTF8 (bytes, numBytes);

    juce::String text;

    for (int i = 0; i < numBytes; ++i)
        text += (juce::juce_wchar) (unsigned char)bytes[i];

    return text;
}

void Command::FindIpAddr()
{
    BroadcastSocket socket;
    ipAddrList.clear();

    if (! socket.bindToPort (devicePort))
    {
        if (discoveryFailed)
            discoveryFailed ("bind error");

        return;
    }

    static const char request[] = "GetIPAddr";

    if (socket.write (discoveryPort, request, 9) <= 0)
    {
        if (discoveryFailed)
            discoveryFailed ("write error");

        return;
    }

    collectAnswers (socket, discoveryListeningMs, ipAddrList);
}

void Command::collectAnswers (BroadcastSocket& socket, int listeningMs, juce::Array<juce::String>& into)
{
    // Answers are taken as they come until the time is up; no number of
    // answers (or of other datagrams) makes it longer.
    const auto end = juce::Time::getMillisecondCounterHiRes() + listeningMs;

    for (;;)
    {
        const auto left = end - juce::Time::getMillisecondCounterHiRes();

        if (left <= 0 || socket.waitUntilReady (true, (int)std::ceil (left)) < 0)
            break;

        char answer[16];

        if (socket.read (answer, (int)sizeof (answer), false) < (int)sizeof (answer))
            continue;

        into.addIfNotAlreadyThere (answerText (answer, (int)strnlen (answer, sizeof (answer))));
    }
}
