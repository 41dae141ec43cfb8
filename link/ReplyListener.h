#pragma once

#include "link/MeterMaths.h"

#include <juce_core/juce_core.h>

#include <optional>

// What the chosen unit said, decoded and checked, and what became of its
// data blocks, for the side that shows it. The Receiver calls it on the
// message thread only.
class ReplyListener
{
public:
    virtual ~ReplyListener() = default;

    // O,T: the unit's status.
    struct Status
    {
        int crossover1 = 0, crossover2 = 0, crossover3 = 0; // Hz
        float noiseLevel = 0.0f;
        std::optional<juce::String> rateText;  // nothing for an unknown rate
        std::optional<int> clockSourceComboId; // nothing for an unknown source
        int filter = 0;
        int red = 0, green = 0, blue = 0; // the current points
    };

    // A run of blocks that did not reach its cache file.
    struct LostRun
    {
        enum class Cause
        {
            blocksLost, // some of its datagrams never arrived
            notStored   // the file could not be put in place (see reason)
        };

        juce::File cacheFile;
        Cause cause = Cause::blocksLost;
        juce::String reason;     // the system's words, for notStored
        bool hadContent = false; // the file was there before the run, and still is
    };

    // S,C: the sample clock, as text.
    virtual void sampleClockChanged (const juce::String& text) = 0;
    virtual void statusReported (const Status& status) = 0;

    // R,K: the unit has sent its cache files; the register and curve caches
    // are to be shown. Comes once for a burst of requests.
    virtual void cachesSent() = 0;

    // R,F: the unit asks for the settings shown to be sent back.
    virtual void settingsAsked() = 0;

    // O,K: the heartbeat was answered.
    virtual void heartbeatAnswered() = 0;

    // I,L and C,L: the input level in dB, and its clearing.
    virtual void inputLevelReported (float level) = 0;
    virtual void inputLevelCleared() = 0;

    // V,A: the ten output meters, as shown (see MeterMaths::outputMeters).
    virtual void outputMetersReported (const MeterMaths::OutputMeterValues& meters) = 0;

    virtual void masterGainReported (float gainDb) = 0;         // G,N
    virtual void inputReported (int input) = 0;                 // A,A
    virtual void processingReported (bool processing) = 0;      // B,P
    virtual void masterMuteReported (bool muted) = 0;           // M,T
    virtual void clockSourceReported (int comboId) = 0;         // C,S
    virtual void measureModeReported (bool on) = 0;             // 4,8
    virtual void versionReported (const juce::String&) = 0;     // V,R
    virtual void unitNameReported (const juce::String&) = 0;    // U,N
    virtual void bandLevelReported (int band, float level) = 0; // L,V

    // M,N: new results are in their files. `count` is the unit's number of
    // results, `lastTrace` the trace number of the last result header.
    virtual void resultsAnnounced (int count, int lastTrace) = 0;

    // The reply port could not be taken; `port` is its number.
    virtual void replyPortRefused (int port) = 0;

    virtual void runLost (const LostRun& run) = 0;
};
