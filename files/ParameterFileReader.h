#pragma once

#include "files/CurveFile.h"
#include "files/ParameterFormat.h"
#include "link/CacheFiles.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Reads a parameter file ("*.parameter", see ParameterFile) into plain
// values, apart from the panels: the settings in document order, the curve
// as stored, the device's tables and the measured results. Nothing here
// touches the panels, the cache files or the device.
class ParameterFileReader
{
public:
    // The settings a file restores, each named after its element.
    using Setting = ParameterFormat::Setting;

    // One setting as read: a whole number (also 0 or 1 for a switch), a
    // real number for the levels, or a text.
    struct Value
    {
        Setting setting = Setting::red;
        int number = 0;
        double real = 0.0;
        juce::String text;
    };

    // One measured result: its words in document order, each with the index
    // its element names (always within CacheFiles::resultWords).
    struct Result
    {
        int number = 0;
        std::vector<std::pair<int, juce::int32>> words;
    };

    // An element's result number is one digit, so maxNum is kept within
    // 0 .. maxResults (the measurement panel itself counts up to six).
    static constexpr int maxResults = 9;

    // A crossover marker's position is kept within this many pixels either
    // side of the page: far enough to stay off it, near enough that no
    // arithmetic on it overflows.
    static constexpr int markerLimit = 1000000;

    struct Contents
    {
        std::vector<Value> settings;
        CurveFile::Stored curve;

        // Words the file does not give are 0. A spectrum holds the usual
        // count of words, or as many as the file gives, up to its ceiling.
        std::vector<juce::int32> reg = std::vector<juce::int32> (CacheFiles::regWords);
        std::vector<juce::int32> cross = std::vector<juce::int32> (CacheFiles::crossWords);
        std::vector<juce::int32> amp = std::vector<juce::int32> (CacheFiles::amplitudeWords);
        std::vector<juce::int32> psdl = std::vector<juce::int32> (CacheFiles::usualSpectrumWords);
        std::vector<juce::int32> psdr = std::vector<juce::int32> (CacheFiles::usualSpectrumWords);
        bool tablesSeen = false;

        int maxNum = 0;

        // Results 1 .. maxNum, then 11 and 12.
        std::vector<Result> results;
    };

    // The settings children other than the two texts: some thirty of one
    // number each, far below this.
    static constexpr std::size_t settingsBytes = 64 * 1024;

    // The measurement note and the sample-clock label as written: each at
    // most ParameterFormat::maxTextLength characters, every one of them
    // written at its longest.
    static constexpr std::size_t textBytes = 4 * 1024 * 1024;
    static_assert (2 * ParameterFormat::maxTextLength * ParameterFormat::longestCharacterBytes <= textBytes);

    // No save writes a longer parameter file: the curve and the settings, then
    // every cache file at its ceiling (see CacheFiles), maxResults results and
    // the left and right ones. A longer file is refused unread.
    static constexpr std::size_t maxFileBytes =
        XmlChildList::documentBytes (ParameterFormat::root) + CurveFile::maxChildrenBytes + settingsBytes + textBytes +
        ParameterFormat::reg.bytes (CacheFiles::regWords) + ParameterFormat::cross.bytes (CacheFiles::crossWords) +
        ParameterFormat::amplitude.bytes (CacheFiles::amplitudeWords) +
        maxResults * ParameterFormat::resultBytes (CacheFiles::resultWords, maxResults) +
        ParameterFormat::resultBytes (CacheFiles::resultWords, TraceNumbers::left) +
        ParameterFormat::resultBytes (CacheFiles::resultWords, TraceNumbers::right) +
        ParameterFormat::leftSpectrum.bytes (CacheFiles::spectrumWords) +
        ParameterFormat::rightSpectrum.bytes (CacheFiles::spectrumWords);

    // The file's contents, or nothing with the reason in `error` when the
    // file is missing, not a regular file, longer than maxFileBytes, not
    // well-formed, refused by StrictXmlReader or not a parameter file (its root
    // is not `allValue`).
    static std::optional<Contents> read (const juce::File& file, juce::String& error);

    // The same for a document's text.
    static std::optional<Contents> readText (const juce::String& text, juce::String& error);

    // Reads a decimal int the way juce::String::getIntValue does (leading
    // blanks, an optional minus, the digits that follow; none gives 0), its
    // value taken modulo 2^32 as the saved words are, without overflow.
    static int intValue (std::string_view utf8);
};
