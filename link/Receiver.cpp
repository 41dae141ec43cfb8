#include "link/Receiver.h"

#include "link/Command.h"
#include "link/MeterMaths.h"
#include "link/ReplyTables.h"

#include <algorithm>
#include <cmath>

float Receiver::recieve_va_old[20];
int Receiver::peakHoldCount[10];
BlockWriter Receiver::blockWriter;

namespace
{
// Reply arguments from index 2 on; an argument of another type reads as 0,
// 0.0 or the empty text (a text that is not valid UTF-8 is already empty,
// see ReplyDecoder). Rows never read past the count they require, and the
// letters are read with the same bounds check.
juce::int32 intArg (const juce::OSCMessage& m, int i)
{
    return i < m.size() && m[i].isInt32() ? m[i].getInt32() : 0;
}

float floatArg (const juce::OSCMessage& m, int i)
{
    return i < m.size() && m[i].isFloat32() ? m[i].getFloat32() : 0.0f;
}

juce::String stringArg (const juce::OSCMessage& m, int i)
{
    return i < m.size() && m[i].isString() ? m[i].getString() : juce::String();
}

// A level, gain or frequency that is not a finite number would reach the
// widgets as NaN or infinity and be sent back to the device; such a reply
// is ignored like a malformed one.
bool floatArgsAreFinite (const juce::OSCMessage& m, int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (! std::isfinite (floatArg (m, i)))
            return false;

    return true;
}

char letter (const juce::OSCMessage& m, int i)
{
    return (char)(intArg (m, i) & 0xff);
}

// As the dispatch below reads it: letters R,K, no blob first.
bool isRestoreRequest (const juce::OSCMessage& m)
{
    return ! m.isEmpty() && ! m[0].isBlob() && letter (m, 0) == 'R' && letter (m, 1) == 'K';
}
} // namespace

const Receiver::Row Receiver::rows[18] = {
    {'S', 'C', 4, -1, &Receiver::applySampleClock},  {'O', 'T', 12, -1, &Receiver::applyStatus},
    {'R', 'K', 2, -1, &Receiver::restoreCaches},     {'R', 'F', 2, -1, &Receiver::askSettings},
    {'O', 'K', 2, -1, &Receiver::heartbeatAnswered}, {'I', 'L', 3, -1, &Receiver::showInputLevel},
    {'C', 'L', 2, -1, &Receiver::clearInputLevel},   {'V', 'A', 23, 22, &Receiver::showOutputMeters},
    {'G', 'N', 4, 3, &Receiver::setMasterGain},      {'A', 'A', 4, 3, &Receiver::setInput},
    {'B', 'P', 4, 3, &Receiver::setProcessing},      {'M', 'T', 4, 3, &Receiver::setMasterMute},
    {'C', 'S', 4, 3, &Receiver::setClockSource},     {'4', '8', 3, -1, &Receiver::setMeasureMode},
    {'V', 'R', 3, -1, &Receiver::setVersion},        {'U', 'N', 3, -1, &Receiver::setUnitName},
    {'L', 'V', 4, -1, &Receiver::setBandLevel},      {'M', 'N', 3, -1, &Receiver::announceResults},
};

//==============================================================================
namespace
{
// A message on its way to the message thread, with what the gate knew of it.
struct PostedReply : juce::Message
{
    PostedReply (ReplyGate::Reply&& r, bool restore) : reply (std::move (r)), restoreRequest (restore) {}

    ReplyGate::Reply reply;
    bool restoreRequest;
};

// Datagrams were lost between the message posted before and the one after.
struct PostedLoss : juce::Message
{
};
} // namespace

Receiver::Receiver (Command& unit, ReplyListener& replyListener, int port, int receiveBufferBytes)
    : unitLink (unit), listener (replyListener), heardUnit (unit.getUnitGeneration()),
      gate (
          unit, [this] (ReplyGate::Reply&& reply) { post (std::move (reply)); }, [this] { postLoss(); })
{
    std::fill (std::begin (recieve_va_old), std::end (recieve_va_old), -100.0f);

    if (! gate.open (port, receiveBufferBytes))
        listener.replyPortRefused (port);
}

Receiver::~Receiver()
{
    // Nothing is posted once the gate's threads have stopped; what was
    // posted before finds this listener gone and is dropped.
    gate.close();

    // A run the unit has not ended by now never will: the cache file keeps
    // what it held.
    discardOpenRun();
}

juce::File Receiver::discardOpenRun()
{
    const juce::File cacheFile (blockWriter.getRunTarget());
    blockWriter.abandonRun();
    return cacheFile;
}

void Receiver::post (ReplyGate::Reply&& reply)
{
    const auto restore = isRestoreRequest (reply.message);

    if (restore)
        ++restoreRequestsQueued;

    postMessage (new PostedReply (std::move (reply), restore));
}

void Receiver::postLoss()
{
    postMessage (new PostedLoss());
}

void Receiver::handleMessage (const juce::Message& posted)
{
    // Another unit has been chosen since the last message: the one left
    // will never end the run it had open.
    const auto unit = unitLink.getUnitGeneration();

    if (unit != heardUnit)
    {
        heardUnit = unit;
        discardOpenRun();
    }

    // A run with a hole is no run: its cache file keeps its last whole one.
    if (dynamic_cast<const PostedLoss*> (&posted) != nullptr)
    {
        if (blockWriter.hasOpenRun())
            tellLost (discardOpenRun().getFullPathName(), ReplyListener::LostRun::Cause::blocksLost, {});

        return;
    }

    const auto* p = dynamic_cast<const PostedReply*> (&posted);

    if (p == nullptr)
        return;

    gate.handled (p->reply.bytes);

    // Taken even when dropped below, so that it never holds back a later restore.
    if (p->restoreRequest)
        ++restoreRequestsServed;

    // Checked as coming from a unit that is no longer the chosen one.
    if (p->reply.generation != unit)
        return;

    oscMessageReceived (p->reply.message);
}

void Receiver::tellLost (const juce::String& cacheFile, ReplyListener::LostRun::Cause cause, const juce::String& reason)
{
    ReplyListener::LostRun run;
    run.cacheFile = juce::File (cacheFile);
    run.cause = cause;
    run.reason = reason;

    // The run never touched its file: what is there now was there before.
    run.hadContent = run.cacheFile.existsAsFile();
    listener.runLost (run);
}

void Receiver::oscMessageReceived (const juce::OSCMessage& message)
{
    if (message.isEmpty())
        return;

    if (message[0].isBlob())
    {
        if (const auto failed = blockWriter.write (message[0].getBlob()))
            tellLost (failed->cacheFile, ReplyListener::LostRun::Cause::notStored, failed->reason);

        return;
    }

    const auto c0 = letter (message, 0);
    const auto c1 = letter (message, 1);

    for (const auto& row : rows)
    {
        if (row.c0 != c0 || row.c1 != c1)
            continue;

        if (message.size() < row.argumentCount)
            return;

        // Replies from other units on the network are not ours.
        if (row.addressIndex >= 0 && stringArg (message, row.addressIndex) != unitLink.getCurrentIpAddr())
            return;

        (this->*row.apply) (message);
        return;
    }
}

//==============================================================================
void Receiver::applySampleClock (const juce::OSCMessage& m)
{
    if (const auto text = ReplyTables::sampleClockText (intArg (m, 2), intArg (m, 3)))
        listener.sampleClockChanged (*text);
}

void Receiver::applyStatus (const juce::OSCMessage& m)
{
    if (! floatArgsAreFinite (m, 2, 5))
        return;

    ReplyListener::Status status;
    status.crossover1 = ReplyTables::truncateToInt (floatArg (m, 2));
    status.crossover2 = ReplyTables::truncateToInt (floatArg (m, 3));
    status.crossover3 = ReplyTables::truncateToInt (floatArg (m, 4));
    status.noiseLevel = floatArg (m, 5);

    const auto clockSource = intArg (m, 6);
    const auto rateCode = intArg (m, 7);
    status.rateText = ReplyTables::rateText (rateCode);
    status.clockSourceComboId = ReplyTables::clockSourceComboId (clockSource, rateCode);
    status.filter = intArg (m, 8);
    status.blue = intArg (m, 9);
    status.green = intArg (m, 10);
    status.red = intArg (m, 11);
    listener.statusReported (status);
}

void Receiver::restoreCaches (const juce::OSCMessage&)
{
    // A newer request is on its way: it restores at its own turn, after the
    // blocks that come before it, and serves this one too. One handed in
    // directly finds the count caught up and always restores.
    if (restoreRequestsServed < restoreRequestsQueued.load())
        return;

    listener.cachesSent();
}

void Receiver::askSettings (const juce::OSCMessage&)
{
    listener.settingsAsked();
}

void Receiver::heartbeatAnswered (const juce::OSCMessage&)
{
    listener.heartbeatAnswered();
}

void Receiver::showInputLevel (const juce::OSCMessage& m)
{
    if (floatArgsAreFinite (m, 2, 2))
        listener.inputLevelReported (floatArg (m, 2));
}

void Receiver::clearInputLevel (const juce::OSCMessage&)
{
    listener.inputLevelCleared();
}

void Receiver::showOutputMeters (const juce::OSCMessage& m)
{
    float levels[MeterMaths::outputMeterCount], peaks[MeterMaths::outputMeterCount];

    for (int i = 0; i < MeterMaths::outputMeterCount; ++i)
    {
        levels[i] = floatArg (m, 2 + i);
        peaks[i] = floatArg (m, 12 + i);
    }

    listener.outputMetersReported (MeterMaths::outputMeters (levels, peaks, recieve_va_old, peakHoldCount));
}

void Receiver::setMasterGain (const juce::OSCMessage& m)
{
    if (floatArgsAreFinite (m, 2, 2))
        listener.masterGainReported (floatArg (m, 2));
}

void Receiver::setInput (const juce::OSCMessage& m)
{
    listener.inputReported (intArg (m, 2));
}

void Receiver::setProcessing (const juce::OSCMessage& m)
{
    listener.processingReported (intArg (m, 2) != 0);
}

void Receiver::setMasterMute (const juce::OSCMessage& m)
{
    listener.masterMuteReported (intArg (m, 2) != 0);
}

void Receiver::setClockSource (const juce::OSCMessage& m)
{
    listener.clockSourceReported (intArg (m, 2));
}

void Receiver::setMeasureMode (const juce::OSCMessage& m)
{
    listener.measureModeReported (intArg (m, 2) != 0);
}

void Receiver::setVersion (const juce::OSCMessage& m)
{
    listener.versionReported (stringArg (m, 2));
}

void Receiver::setUnitName (const juce::OSCMessage& m)
{
    listener.unitNameReported (stringArg (m, 2));
}

void Receiver::setBandLevel (const juce::OSCMessage& m)
{
    if (floatArgsAreFinite (m, 3, 3))
        listener.bandLevelReported (intArg (m, 2), floatArg (m, 3));
}

void Receiver::announceResults (const juce::OSCMessage& m)
{
    listener.resultsAnnounced (intArg (m, 2), blockWriter.lastResultTrace());
}
