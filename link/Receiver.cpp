#include "link/Receiver.h"

#include "curve/CurveEditorState.h"

#include "app/Globals.h"
#include "curve/CurveComponent.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "link/CacheFiles.h"
#include "link/DespointCache.h"
#include "link/LfeFormat.h"
#include "link/MeterMaths.h"
#include "link/RegisterCache.h"
#include "link/ReplyTables.h"
#include "panels/BottomPanelComponent.h"
#include "panels/BottomSaveComponent.h"
#include "panels/BottomSystemComponent.h"
#include "panels/CenterComponent.h"
#include "panels/LeftComponent.h"
#include "panels/RightComponent.h"
#include "panels/TopComponent.h"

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
    {'S', 'C', 4, -1, &Receiver::applySampleClock},
    {'O', 'T', 12, -1, &Receiver::applyStatus},
    {'R', 'K', 2, -1, &Receiver::restoreRegisterAndCurve},
    {'R', 'F', 2, -1, &Receiver::pushSettingsBack},
    {'O', 'K', 2, -1, &Receiver::heartbeatAnswered},
    {'I', 'L', 3, -1, &Receiver::showInputLevel},
    {'C', 'L', 2, -1, &Receiver::clearInputLevel},
    {'V', 'A', 23, 22, &Receiver::showOutputMeters},
    {'G', 'N', 4, 3, &Receiver::setMasterGain},
    {'A', 'A', 4, 3, &Receiver::setInput},
    {'B', 'P', 4, 3, &Receiver::setProcessing},
    {'M', 'T', 4, 3, &Receiver::setMasterMute},
    {'C', 'S', 4, 3, &Receiver::setClockSource},
    {'4', '8', 3, -1, &Receiver::setMeasureMode},
    {'V', 'R', 3, -1, &Receiver::setVersion},
    {'U', 'N', 3, -1, &Receiver::setUnitName},
    {'L', 'V', 4, -1, &Receiver::setBandLevel},
    {'M', 'N', 3, -1, &Receiver::announceResults},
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

Receiver::Receiver (int port, int receiveBufferBytes)
    : heardUnit (sendCommand.getUnitGeneration()),
      gate (
          sendCommand, [this] (ReplyGate::Reply&& reply) { post (std::move (reply)); }, [this] { postLoss(); })
{
    std::fill (std::begin (recieve_va_old), std::end (recieve_va_old), -100.0f);

    if (! gate.open (port, receiveBufferBytes))
        showConnectionErrorMessage ("Error: could not connect to UDP port " + juce::String (port) + ".");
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
    const auto unit = sendCommand.getUnitGeneration();

    if (unit != heardUnit)
    {
        heardUnit = unit;
        discardOpenRun();
    }

    // A run with a hole is no run: its cache file keeps its last whole one.
    if (dynamic_cast<const PostedLoss*> (&posted) != nullptr)
    {
        if (blockWriter.isFilling())
            lostRunAlert.add (discardOpenRun());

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

void Receiver::showConnectionErrorMessage (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Connection error", message, "OK");
}

void Receiver::oscMessageReceived (const juce::OSCMessage& message)
{
    if (message.isEmpty())
        return;

    if (message[0].isBlob())
    {
        blockWriter.write (message[0].getBlob());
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
        if (row.addressIndex >= 0 && stringArg (message, row.addressIndex) != sendCommand.getCurrentIpAddr())
            return;

        (this->*row.apply) (message);
        return;
    }
}

//==============================================================================
void Receiver::applySampleClock (const juce::OSCMessage& m)
{
    if (bottomSystemComponent == nullptr)
        return;

    if (const auto text = ReplyTables::sampleClockText (intArg (m, 2), intArg (m, 3)))
        bottomSystemComponent->setLabelSL (*text);
}

void Receiver::applyStatus (const juce::OSCMessage& m)
{
    if (bottomPanelComponent == nullptr || leftComponent == nullptr || bottomSystemComponent == nullptr ||
        centerComponent == nullptr || ! floatArgsAreFinite (m, 2, 5))
        return;

    bottomPanelComponent->setFreq1 (ReplyTables::truncateToInt (floatArg (m, 2)));
    bottomPanelComponent->setFreq2 (ReplyTables::truncateToInt (floatArg (m, 3)));
    bottomPanelComponent->setFreq3 (ReplyTables::truncateToInt (floatArg (m, 4)));
    leftComponent->setNlValue (floatArg (m, 5));

    const auto clockSource = intArg (m, 6);
    const auto rateCode = intArg (m, 7);

    if (const auto text = ReplyTables::rateText (rateCode))
        bottomSystemComponent->setLabelSL (*text);

    if (const auto id = ReplyTables::clockSourceComboId (clockSource, rateCode))
        bottomSystemComponent->setComboCSValue (*id);

    bottomSystemComponent->setComboFilterValue (intArg (m, 8));

    auto& responsePage = centerComponent->responsePage;
    responsePage.setCurrentPosRed (intArg (m, 11));
    responsePage.setCurrentPosGreen (intArg (m, 10));
    responsePage.setCurrentPosBlue (intArg (m, 9));
}

void Receiver::restoreRegisterAndCurve (const juce::OSCMessage&)
{
    // A newer request is on its way: it restores at its own turn, after the
    // blocks that come before it, and serves this one too. One handed in
    // directly finds the count caught up and always restores.
    if (restoreRequestsServed < restoreRequestsQueued.load())
        return;

    restoreRegister();
    restoreCurve();
}

void Receiver::restoreRegister()
{
    if (rightComponent == nullptr || bottomSystemComponent == nullptr || leftComponent == nullptr ||
        bottomPanelComponent == nullptr)
        return;

    const auto reg = RegisterCache::read (CacheFiles::cachePath (CacheFiles::regName));

    if (! reg.has_value())
        return;

    if (reg->masterGainDb.has_value())
        rightComponent->setMasterSliderValue (*reg->masterGainDb);

    if (reg->crossoverModeId.has_value())
    {
        bottomSystemComponent->setComboSFValue (1);
        bottomSystemComponent->setComboSubValue (*reg->crossoverModeId);
    }

    leftComponent->setMlValue (reg->micGain);

    bottomPanelComponent->setM1Mute (reg->bandMutes[0]);
    bottomPanelComponent->setM2Mute (reg->bandMutes[1]);
    bottomPanelComponent->setM3Mute (reg->bandMutes[2]);
    bottomPanelComponent->setM4Mute (reg->bandMutes[3]);
}

void Receiver::restoreCurve()
{
    if (centerComponent == nullptr)
        return;

    const auto cache = DespointCache::read (CacheFiles::cachePath (CacheFiles::despointName));

    if (! cache.has_value())
        return;

    auto& editor = centerComponent->curveDesignPage.curveEditor;
    CurveFile::Stored stored;

    // Kept on the editor as a curve file's values are: a point or marker far
    // off it would give the next A,T an infinite frequency.
    if (cache->declaredPoints > 0)
    {
        const auto keep = [] (std::optional<double>& into, auto value)
        {
            if (value.has_value())
                into = (double)*value;
        };

        keep (stored.startY, cache->startY);
        keep (stored.endY, cache->endY);
        keep (stored.currentPos, cache->from);
        keep (stored.currentPosH, cache->to);

        for (const auto& bounds : cache->handleBounds)
            stored.corners.emplace_back (bounds.getX(), bounds.getY());
    }

    CurveEditorState::restore (editor, CurveFile::fit (stored, editor.getWidth(), editor.getHeight()));
}

void Receiver::pushSettingsBack (const juce::OSCMessage&)
{
    if (bottomSystemComponent == nullptr || rightComponent == nullptr || bottomPanelComponent == nullptr ||
        leftComponent == nullptr)
        return;

    sendCommand.sendFOCommand (LfeFormat::pushedBackCodeForMode (bottomSystemComponent->getMyMode()));
    sendCommand.sendMUCommand (rightComponent->getMuteStatus() ? 1 : 0);
    sendCommand.sendGACommand (rightComponent->getMasterSliderValue());
    sendCommand.sendLVCommand (1, bottomPanelComponent->getSliderValueLevel1());
    sendCommand.sendLVCommand (3, bottomPanelComponent->getSliderValueLevel3());
    sendCommand.sendLVCommand (5, bottomPanelComponent->getSliderValueLevel5());
    sendCommand.sendLVCommand (7, bottomPanelComponent->getSliderValueLevel7());
    sendCommand.sendMLCommand (LeftComponent::getMlValue());
    sendCommand.sendNLCommand (LeftComponent::getNlValue());
    sendCommand.sendSECommand (rightComponent->getAnalogComboValue());

    // The device starts with every band unmuted, whatever the buttons show.
    for (unsigned char band = 1; band <= 4; ++band)
        sendCommand.sendMTCommand (band, 0);
}

void Receiver::heartbeatAnswered (const juce::OSCMessage&)
{
    waitAbleEvent.signal();
}

void Receiver::showInputLevel (const juce::OSCMessage& m)
{
    if (leftComponent == nullptr || ! floatArgsAreFinite (m, 2, 2))
        return;

    const auto v = floatArg (m, 2);
    leftComponent->getinputLevelSlider()->setValue (MeterMaths::inputMeterValue (v), juce::sendNotificationAsync);
    leftComponent->getTopLabel()->setText (MeterMaths::inputLevelText (v, LeftComponent::getMlValue()),
                                           juce::dontSendNotification);
}

void Receiver::clearInputLevel (const juce::OSCMessage&)
{
    if (leftComponent != nullptr)
        leftComponent->getinputLevelSlider()->setValue (0, juce::sendNotificationAsync);
}

void Receiver::showOutputMeters (const juce::OSCMessage& m)
{
    if (bottomPanelComponent == nullptr || rightComponent == nullptr)
        return;

    float levels[MeterMaths::outputMeterCount], peaks[MeterMaths::outputMeterCount];

    for (int i = 0; i < MeterMaths::outputMeterCount; ++i)
    {
        levels[i] = floatArg (m, 2 + i);
        peaks[i] = floatArg (m, 12 + i);
    }

    const auto v = MeterMaths::outputMeters (levels, peaks, recieve_va_old, peakHoldCount);
    const auto& l = v.levels;
    const auto& p = v.peaks;

    bottomPanelComponent->setLeftVerticalSlierValue (l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], p[0], p[1], p[2],
                                                     p[3], p[4], p[5], p[6], p[7]);
    rightComponent->setLevelSliderValue (l[8], l[9], p[8], p[9]);
}

void Receiver::setMasterGain (const juce::OSCMessage& m)
{
    if (rightComponent != nullptr && floatArgsAreFinite (m, 2, 2))
        rightComponent->setMasterSliderValue (floatArg (m, 2));
}

void Receiver::setInput (const juce::OSCMessage& m)
{
    if (rightComponent != nullptr)
        rightComponent->setAnalogComboValue (intArg (m, 2));
}

void Receiver::setProcessing (const juce::OSCMessage& m)
{
    if (rightComponent != nullptr)
        rightComponent->setByPassStatus_1 (intArg (m, 2) != 0);
}

void Receiver::setMasterMute (const juce::OSCMessage& m)
{
    if (rightComponent != nullptr)
        rightComponent->setMuteStatus (intArg (m, 2) != 0);
}

void Receiver::setClockSource (const juce::OSCMessage& m)
{
    if (bottomSystemComponent != nullptr)
        bottomSystemComponent->setComboCSValue (intArg (m, 2));
}

void Receiver::setMeasureMode (const juce::OSCMessage& m)
{
    if (leftComponent != nullptr)
        leftComponent->setM48v (intArg (m, 2) != 0);
}

void Receiver::setVersion (const juce::OSCMessage& m)
{
    if (bottomSaveComponent != nullptr)
        bottomSaveComponent->setVersion (stringArg (m, 2));
}

void Receiver::setUnitName (const juce::OSCMessage& m)
{
    if (topComponent != nullptr)
        topComponent->setUnitName (stringArg (m, 2));
}

void Receiver::setBandLevel (const juce::OSCMessage& m)
{
    if (bottomPanelComponent == nullptr || ! floatArgsAreFinite (m, 3, 3))
        return;

    const auto level = floatArg (m, 3);

    switch (intArg (m, 2))
    {
    case 1:
        bottomPanelComponent->setSliderValueLevel1 (level);
        break;
    case 3:
        bottomPanelComponent->setSliderValueLevel3 (level);
        break;
    case 7:
        bottomPanelComponent->setSliderValueLevel7 (level);
        break;
    default:
        bottomPanelComponent->setSliderValueLevel5 (level);
        break;
    }
}

void Receiver::announceResults (const juce::OSCMessage& m)
{
    const auto n = intArg (m, 2);

    if (n > 12)
        FrequencyResponseAndCrossoverComponent::mydisplayModeAll = n;

    FrequencyResponseAndCrossoverComponent::mydisplayMode = blockWriter.getDisplayMode();
    waitFftEvent.signal();
}
