// How reading a parameter file scales: the time to read a full-size file up
// to the uploads against `xmllint --noout` on the same file, the time to
// refuse or read a file of distinct element names (100 MB, and one just
// under the size limit), and the resident memory after reading ten
// different large files.
//
//   load_bench [runs] [files]
//   load_bench --short
//
// The short run (one run, two large files, a small file of distinct names)
// is the one the test suite makes, to see that the bench still runs.
//
// Works in a temporary folder; needs xmllint (libxml2-utils). Two full-size
// files are timed: the usual one (spectra of 32,771 words, six results,
// some 85,000 elements) and the largest a save can write (every cache file
// at its ceiling, nine results, some 550,000 elements).

#include "files/ParameterFile.h"
#include "files/ParameterFileReader.h"
#include "link/CacheFiles.h"
#include "tools/shared/BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using BenchTiming::Clock;
using BenchTiming::median;
using BenchTiming::msSince;

long residentKiB()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getLargeIntValue();
}

// A parameter file as a save writes it, its words any bit pattern (as float
// data has) from `seed`; `largest` puts every cache file at its ceiling.
bool writeParameterFile (const juce::File& file, bool largest, juce::uint32 seed)
{
    const ParameterFile::WordReader words = [largest, seed] (const juce::String& path, std::size_t maxWords)
    {
        const auto name = juce::File (path).getFileName();
        // The spectra as large as a unit sends them today, the rest at their fixed sizes.
        const auto isSpectrum = name == CacheFiles::leftSpectrumName || name == CacheFiles::rightSpectrumName;
        const auto usual = isSpectrum ? (std::size_t)32771 : CacheFiles::maxBytes (name) / 4;
        const auto count = std::min (maxWords, largest ? CacheFiles::maxBytes (name) / 4 : usual);

        juce::Random random ((juce::int64) (seed * 7919u + (juce::uint32)name.hashCode()));
        std::vector<juce::int32> result (count);

        for (auto& w : result)
            w = random.nextInt();

        return std::optional<std::vector<juce::int32>> (std::move (result));
    };

    XmlChildList settings;
    settings.add ("circle0", "x", "294", "y", "106").add ("p1", "p1x", "5", "p1y", "112");
    settings.add ("micGain", "ml", "190").add ("textNote", "textNote", "living room");
    const auto maxNum = largest ? ParameterFileReader::maxResults : 6;
    settings.add ("maxNum", "maxNum", juce::String (maxNum));

    return ParameterFile::write (file, settings, maxNum, words).wasOk();
}

// A root holding `bytes` of empty elements, each of a name not seen before.
void writeDistinctNames (const juce::File& file, std::size_t bytes)
{
    file.deleteFile();
    juce::FileOutputStream out (file, 1 << 20);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<allValue>";

    for (std::size_t i = 0; (std::size_t)out.getPosition() < bytes; ++i)
        out << "<n" << juce::String ((juce::int64)i) << "/>";

    out << "</allValue>\r\n";
}

double xmllintMs (const juce::File& file)
{
    const auto command = "xmllint --noout '" + file.getFullPathName() + "'";
    const auto start = Clock::now();
    const auto status = std::system (command.toRawUTF8());
    return status == 0 ? msSince (start) : -1.0;
}

// Reads the file as a load does; the time, and the refusal or an empty text.
std::pair<double, juce::String> readMs (const juce::File& file)
{
    juce::String error;
    const auto start = Clock::now();
    const auto contents = ParameterFileReader::read (file, error);
    return {msSince (start), contents.has_value() ? juce::String() : error};
}

bool compareWithXmllint (const char* what, const juce::File& file, int runs)
{
    std::vector<double> ours, lint;

    for (int i = 0; i < runs; ++i)
    {
        const auto [ms, error] = readMs (file);

        if (error.isNotEmpty())
        {
            std::printf ("%s: refused: %s\n", what, error.toRawUTF8());
            return false;
        }

        ours.push_back (ms);
        lint.push_back (xmllintMs (file));
    }

    std::printf ("%s, %lld bytes: read up to the uploads median %.0f ms, xmllint --noout median %.0f ms, "
                 "ratio %.2f\n",
                 what, (long long)file.getSize(), median (ours), median (lint), median (ours) / median (lint));
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const bool quick = argc > 1 && juce::String (argv[1]) == "--short";
    const int runs = quick ? 1 : argc > 1 ? std::max (1, std::atoi (argv[1])) : 3;
    const int files = quick ? 2 : argc > 2 ? std::max (2, std::atoi (argv[2])) : 10;

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::createTempFile ("load_bench");
    folder.createDirectory();

    std::printf ("size limit of a parameter file: %zu bytes\n", ParameterFileReader::maxFileBytes);

    const auto usual = folder.getChildFile ("usual.parameter");
    const auto largest = folder.getChildFile ("largest.parameter");

    if (! writeParameterFile (usual, false, 1) || ! writeParameterFile (largest, true, 1) ||
        ! compareWithXmllint ("usual full-size file", usual, runs) ||
        ! compareWithXmllint ("largest file a save writes", largest, runs))
        return 1;

    std::vector<std::pair<const char*, std::size_t>> distinctSizes{{"1 MB", (std::size_t)1 << 20}};

    if (! quick)
        distinctSizes = {{"100 MB", (std::size_t)100 << 20},
                         {"just under the limit", ParameterFileReader::maxFileBytes - 64}};

    for (const auto& [what, bytes] : distinctSizes)
    {
        const auto distinct = folder.getChildFile ("distinct.parameter");
        writeDistinctNames (distinct, bytes);
        const auto [ms, error] = readMs (distinct);
        std::printf ("distinct names, %s (%lld bytes): %s in %.0f ms%s%s\n", what, (long long)distinct.getSize(),
                     error.isEmpty() ? "read" : "refused", ms, error.isEmpty() ? "" : ": ", error.toRawUTF8());
        distinct.deleteFile();
    }

    // Written first, so that only the loads run between the samples.
    std::vector<juce::File> large;

    for (int i = 0; i < files; ++i)
    {
        large.push_back (folder.getChildFile ("large" + juce::String (i) + ".parameter"));

        if (! writeParameterFile (large.back(), true, (juce::uint32)i + 2))
            return 1;
    }

    std::vector<long> resident;

    for (int i = 0; i < files; ++i)
    {
        const auto [ms, error] = readMs (large[(size_t)i]);
        resident.push_back (residentKiB());
        std::printf ("large file %d read in %.0f ms%s, resident %ld KiB\n", i + 1, ms,
                     error.isEmpty() ? "" : " (refused)", resident.back());
    }

    std::printf ("resident after the first large file %ld KiB, after the %dth %ld KiB, highest %ld KiB\n",
                 resident.front(), files, resident.back(), *std::max_element (resident.begin(), resident.end()));

    folder.deleteRecursively();
    return 0;
}
