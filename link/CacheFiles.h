#pragma once

#include <juce_core/juce_core.h>

// Where the device's data caches live: the user's Music folder. Every path
// is the folder's full path followed by the stored name with its two
// leading slashes (the file system reads them as one separator); the
// writer of the caches and all of their readers take the names from here.
namespace CacheFiles
{
juce::File musicFolder();

// The names the device's cache files are stored under.
constexpr const char* regName = "reg";
constexpr const char* crossName = "cross";
constexpr const char* amplitudeName = "amplitude";
constexpr const char* despointName = "despoint";
constexpr const char* leftSpectrumName = "psd_L.bin";
constexpr const char* rightSpectrumName = "psd_R.bin";

// Path of a named cache file, e.g. cachePath (regName).
juce::String cachePath (const juce::String& name);

// Path of the measured-result file of trace n: "reveivefft" + n + ".bin".
juce::String resultPath (int traceNumber);

// The most points of the "despoint" layout, ends included: the point block
// of a D,P command, n x values and n y values in 128 entries. The device
// fixes it, so the curve editor takes it from here.
constexpr int despointPoints = 64;

// The most 32-bit words each cache file holds. Where the device's layout
// fixes a size, that size; the two spectra have none, and today's units send
// usualSpectrumWords each, so eight times that, rounded, leaves room for finer
// spectra while a peer's flood stays at 1 MiB a file. A block that would take
// a file past its ceiling keeps the part that fits, and no reader reads past
// it.
constexpr std::size_t regWords = 14;
constexpr std::size_t crossWords = 216;
constexpr std::size_t amplitudeWords = 8192;
constexpr std::size_t despointWords = 3 + 2 * (std::size_t)despointPoints;
constexpr std::size_t spectrumWords = 262144;

// A spectrum as today's units send it, and the least a load uploads.
constexpr std::size_t usualSpectrumWords = 128 * 256 + 3;

// A measured result: its trace number and value count, then the values (the
// magnitudes, then their frequencies). An upload sends the values after a
// header of its own.
constexpr std::size_t resultValues = 1400;
constexpr std::size_t resultWords = 2 + resultValues;

// The ceiling of a named cache file ("reg", "psd_L.bin", ...) or of a result
// file ("reveivefft" + n + ".bin"), in bytes; 0 for any other name.
std::size_t maxBytes (const juce::String& name);

// The ceiling of the file a path names, by its last component; for a name
// that is none of the caches, the largest ceiling, since no cache file is
// larger.
std::size_t maxBytesOfPath (const juce::String& path);
} // namespace CacheFiles
