#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The level mappings of the meter replies: I,L drives the input meter, V,A
// the eight output-band meters and the two output meters. The falls and the
// scale are worked in double precision and kept as float, as the meters
// have always shown them.
namespace MeterMaths
{
constexpr int outputMeterCount = 10;

// How far a shown level or an expired peak falls per V,A reply, in dB.
constexpr double fallPerReply = 1.7;

// A peak is held for this many further replies before it starts to fall.
constexpr int peakHoldReplies = 32;

// Input meter value for an I,L level v: a 1 dB per dB scale down to -40,
// twice as steep below, never above -0.5.
float inputMeterValue (float v);

// The level text above the input meter: v - ml / 2 + 192 with one decimal, then "dB".
juce::String inputLevelText (float v, float ml);

// 20 log10 (value / 2^24). A value of 0 or less, or one that is not a
// finite number, is no reading: -infinity, which lets a held level fall and
// never raises a peak (an infinite level would hold a meter at full scale
// for the rest of the run).
double rawToDb (float value);

// The shown level of one meter: it follows a rise at once and falls by at
// most fallPerReply per reply. Updates and returns the held value.
float fallLevel (double levelDb, float& held);

// The shown peak of one meter: a new peak is held for peakHoldReplies
// replies, then falls by fallPerReply per reply until a higher one comes.
// count is the number of replies since the held peak was last raised.
float holdPeak (double peakDb, float& held, int& count);

// A shown level in dB to the output meters' scale, on which 0 is silence and
// -60 full scale: never above -0.5, 0.7547 lower per dB above -70 dB, and
// twice as steep above -30 dB (the meter's range stops it at -60).
float outputMeterValue (float shownDb);

// One V,A reply: mapped levels of meters 0 to 9, then mapped peaks of
// meters 0 to 9. held[0..9] are the shown levels, held[10..19] the held
// peaks, counts the peak-hold counters; all are updated.
struct OutputMeterValues
{
    std::array<float, outputMeterCount> levels{};
    std::array<float, outputMeterCount> peaks{};
};

OutputMeterValues outputMeters (const float (&rawLevels)[outputMeterCount], const float (&rawPeaks)[outputMeterCount],
                                float (&held)[2 * outputMeterCount], int (&counts)[outputMeterCount]);
} // namespace MeterMaths
