#pragma once

#include <juce_osc/juce_osc.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class Command;

// Holds the reply port. One thread does nothing but move datagrams from the
// socket into memory, many per system call, so that a unit's burst of data
// blocks is off the kernel's receive buffer before it overflows. A second
// thread then keeps only the chosen unit's datagrams (the address its
// commands go to; while no unit is chosen nothing passes), decodes them
// (see ReplyDecoder) and hands each message on, in arrival order.
//
// Datagrams lost on the way in, whoever sent them (the kernel's receive
// buffer overflowed, or the memory ceiling below was reached), are told in
// the same order: a loss between the messages before and after it. The
// kernel's count cannot tell the chosen unit's datagrams from a stranger's,
// so every loss counts.
class ReplyGate
{
public:
    // A decoded message of the chosen unit: the unit generation under which
    // its sender was checked (see Command::getUnitGeneration) and the bytes
    // it holds of the gate's memory until handled() gives them back.
    struct Reply
    {
        juce::OSCMessage message;
        juce::uint32 generation = 0;
        size_t bytes = 0;
    };

    // Called on the decoding thread, once per message, in arrival order.
    using Handler = std::function<void (Reply&&)>;

    // Called on the decoding thread, in the same order as Handler, where
    // datagrams were lost; never twice with no message between.
    using LossHandler = std::function<void()>;

    // Datagrams taken off the socket and not yet handled may hold this much
    // memory; those that arrive beyond it are dropped.
    static constexpr size_t memoryCeiling = 4 * 1024 * 1024;

    // The receive buffer asked of the kernel: room for a burst of about a
    // thousand 1 KiB blocks while the reading thread is not scheduled.
    static constexpr int receiveBufferRequest = 4 * 1024 * 1024;

    ReplyGate (Command& unitChooser, Handler onReply, LossHandler onLoss);
    ~ReplyGate();

    // Binds the reply port alone, asks for a receive buffer of the given
    // size (the kernel doubles it and caps it at net.core.rmem_max unless
    // the process may pass the cap) and starts both threads; false when
    // the port cannot be had.
    bool open (int port, int receiveBufferBytes = receiveBufferRequest);

    // Stops both threads and frees the port; no handler call follows.
    void close();

    // The receive buffer the kernel granted, in bytes (0 when not open).
    int getReceiveBufferSize() const;

    // A reply's bytes are no longer held.
    void handled (size_t bytes) noexcept { held -= bytes; }

    // Datagrams dropped so far because the memory ceiling was reached.
    juce::uint64 getDroppedAtCeiling() const noexcept { return droppedAtCeiling.load(); }

    // The memory that datagrams taken off the socket and not yet handled hold now.
    size_t getBytesHeld() const noexcept { return held.load(); }

    // For tests: when set, the reading thread calls it with the hand-over
    // locked, between a datagram's header and its bytes.
    static std::atomic<void (*)()> handOverPause;

private:
    void readDatagrams();
    void decodeDatagrams();
    void decode (juce::uint32 sender, const char* datagram, size_t size, size_t bytes);
    void appendLoss();
    bool fromChosenUnit (juce::uint32 sender);

    Command& command;
    Handler handler;
    LossHandler lossHandler;

    int socket = -1;
    std::atomic<bool> stopping{false};
    std::thread reader, decoder;

    // Datagrams read and not yet decoded, each as its sender's IPv4 address
    // and its size (two words in host order) followed by its bytes; a loss
    // is a record of its own with the size lossRecord and no bytes.
    juce::CriticalSection incomingLock;
    std::vector<char> incoming;
    juce::WaitableEvent datagramsWaiting;

    // Reading thread only: the kernel's drop count that came with the last
    // datagram, and whether the last record appended is a loss.
    juce::uint32 kernelDrops = 0;
    bool lossAppended = false;

    // Decoding thread only: whether the last thing handed on is a loss.
    bool lossHandedOn = false;

    std::atomic<size_t> held{0};
    std::atomic<juce::uint64> droppedAtCeiling{0};

    // The chosen unit as the decoding thread last read it.
    juce::uint32 checkedGeneration = 0;
    juce::uint32 unitAddress = 0;
    bool unitUsable = false, unitRead = false;

    JUCE_DECLARE_NON_COPYABLE (ReplyGate)
};
