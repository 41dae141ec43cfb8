#pragma once

#include <juce_events/juce_events.h>
#include <juce_osc/juce_osc.h>

#include "link/BlockWriter.h"
#include "link/LostRunAlert.h"
#include "link/ReplyGate.h"

#include <atomic>

class LeftComponent;
class BottomPanelComponent;
class RightComponent;
class CenterComponent;
class BottomSystemComponent;
class BottomSaveComponent;
class TopComponent;

// Listens on UDP 9002 for the device's replies and data blocks. Replies are
// dispatched by their two letters to the panels' setters on the message
// thread; data blocks go to the cache files of the Music folder. The port
// itself is held by a gate that reads it at once, keeps only the chosen
// unit's datagrams and decodes them (see ReplyGate); each message is then
// posted to the message thread, in arrival order.
//
// The run of blocks open in the writer is the unit's to end. It is
// discarded here when the unit never will: another unit has been chosen,
// some datagrams were lost on the way in (the user is told which cache file
// kept its earlier content), or the receiver goes.
class Receiver : private juce::MessageListener
{
public:
    static constexpr int replyPort = 9002;

    // Listens on `port` (0 for any free one), asking the kernel for a
    // receive buffer of receiveBufferBytes (see ReplyGate::open).
    explicit Receiver (int port = replyPort, int receiveBufferBytes = ReplyGate::receiveBufferRequest);
    ~Receiver() override;

    // The receive buffer the kernel granted for the reply port, in bytes.
    int getReceiveBufferSize() const { return gate.getReceiveBufferSize(); }

    // What the gate holds now, and has dropped at its memory ceiling (see ReplyGate).
    size_t getBytesHeld() const noexcept { return gate.getBytesHeld(); }
    juce::uint64 getDroppedAtCeiling() const noexcept { return gate.getDroppedAtCeiling(); }

    // How many R,K requests have been posted to the message thread so far.
    juce::uint64 getRestoreRequestsPosted() const noexcept { return restoreRequestsQueued.load(); }

    // One device message, on the message thread.
    void oscMessageReceived (const juce::OSCMessage& message);

    static void showConnectionErrorMessage (const juce::String& message);

    // Set by the main view once it has built its panels; not owned.
    LeftComponent* leftComponent = nullptr;
    BottomPanelComponent* bottomPanelComponent = nullptr;
    RightComponent* rightComponent = nullptr;
    CenterComponent* centerComponent = nullptr;
    BottomSystemComponent* bottomSystemComponent = nullptr;
    BottomSaveComponent* bottomSaveComponent = nullptr;
    TopComponent* topComponent = nullptr;

    // V,A meters: the last shown level of each of the ten meters, then the
    // held peak of each; kept for the whole run.
    static float recieve_va_old[20];
    // V,A replies since each held peak was last raised.
    static int peakHoldCount[10];

    // The cache-file writer of the data blocks; M,N reads its trace number.
    static BlockWriter blockWriter;

    // One row of the dispatch table: the letters, how many arguments the
    // reply must have (letters included), the index of the unit address it
    // must carry (-1 when it carries none) and what it does.
    struct Row
    {
        char c0, c1;
        int argumentCount;
        int addressIndex;
        void (Receiver::*apply) (const juce::OSCMessage&);
    };

    static const Row rows[18];

private:
    void applySampleClock (const juce::OSCMessage&);
    void applyStatus (const juce::OSCMessage&);
    void restoreRegisterAndCurve (const juce::OSCMessage&);
    void pushSettingsBack (const juce::OSCMessage&);
    void heartbeatAnswered (const juce::OSCMessage&);
    void showInputLevel (const juce::OSCMessage&);
    void clearInputLevel (const juce::OSCMessage&);
    void showOutputMeters (const juce::OSCMessage&);
    void setMasterGain (const juce::OSCMessage&);
    void setInput (const juce::OSCMessage&);
    void setProcessing (const juce::OSCMessage&);
    void setMasterMute (const juce::OSCMessage&);
    void setClockSource (const juce::OSCMessage&);
    void setMeasureMode (const juce::OSCMessage&);
    void setVersion (const juce::OSCMessage&);
    void setUnitName (const juce::OSCMessage&);
    void setBandLevel (const juce::OSCMessage&);
    void announceResults (const juce::OSCMessage&);

    void restoreRegister();
    void restoreCurve();

    // On the decoding thread: counts an R,K and posts the message.
    void post (ReplyGate::Reply&& reply);

    // On the decoding thread: posts a loss, in order with the messages.
    void postLoss();

    // Discards the open run, if any; gives the cache file it was for.
    juce::File discardOpenRun();

    // On the message thread: one posted message.
    void handleMessage (const juce::Message& posted) override;

    // The R,K requests posted to the message thread, counted just before
    // each is posted, and those the message thread has taken: a request
    // that finds a newer one on its way leaves the restore to it, so a
    // burst rebuilds the curve once.
    std::atomic<juce::uint64> restoreRequestsQueued{0};
    juce::uint64 restoreRequestsServed = 0; // message thread only

    // The unit generation (see Command::getUnitGeneration) the message
    // thread last handled a message under.
    juce::uint32 heardUnit = 0;

    LostRunAlert lostRunAlert;

    // Last: built after, and gone before, what its threads reach.
    ReplyGate gate;

    JUCE_DECLARE_NON_COPYABLE (Receiver)
};
