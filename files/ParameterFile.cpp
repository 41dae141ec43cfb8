/*
 * Writes a parameter file as XML: the settings children first, then numbered children carrying
 * words read from the cache files, reporting progress from 0 to 0.9 along the way. Collector ties
 * the writer to the word reader and to the progress and stop callbacks. Each read goes through its
 * stop check; once a stop is seen, it abandons the writer with a reason, reads nothing more and
 * reports no further progress.
 */
#include "files/ParameterFile.h"

#include "files/ParameterFormat.h"
#include "files/XmlTextWriter.h"
#include "link/CacheFiles.h"
#include "link/CacheWords.h"

namespace
{
struct Collector
{
    XmlTextWriter& writer;
    const ParameterFile::WordReader& readWords;
    const ParameterFile::Progress& progress;
    const ParameterFile::ShouldStop& shouldStop;
    bool stopped = false;

    void report (double value) const
    {
        if (progress && ! stopped)
            progress (value);
    }

    // The words of one file, nothing when it cannot be opened or the save
    // has been given up.
    std::optional<std::vector<juce::int32>> read (const juce::String& path, std::size_t maxWords)
    {
        if (stop())
            return std::nullopt;

        auto words = readWords (path, maxWords);
        // Checked again after the read, so words that arrive after a stop was asked for are
        // dropped rather than written.
        return stop() ? std::nullopt : words;
    }

    bool stop()
    {
        // stopped latches, so abandon is called once, and shouldStop is no longer asked once it
        // has returned true.
        if (! stopped && shouldStop && shouldStop())
        {
            stopped = true;
            writer.abandon ("The save was stopped before it was complete");
        }

        return stopped;
    }

    // A table of fixed size: missing words at its end are written as 0.
    void table (const ParameterFormat::Table& t)
    {
        // Four bytes per word: a file whose ceiling is 4096 bytes always gives 1024 children, and
        // a short file is padded with zeros. A file that cannot be read gives none.
        const auto size = CacheFiles::maxBytes (t.file) / 4;
        auto words = read (CacheFiles::cachePath (t.file), size);

        if (! words.has_value())
            return;

        words->resize (size, 0);

        for (std::size_t i = 0; i < size; ++i)
            writer.numberedChild (t.prefix, (int)i, t.attribute, (*words)[i]);
    }

    // A file of any length up to its ceiling: as many words as it holds.
    // `atThirds` are the progress values shown a third and two thirds of
    // the way through.
    void whole (const juce::String& path, std::size_t maxWords, const juce::String& prefix,
                const juce::String& attribute, std::optional<std::pair<double, double>> atThirds = {})
    {
        const auto words = read (path, maxWords);

        if (! words.has_value())
            return;

        const auto count = words->size();
        const auto bytes = 4 * count;

        for (std::size_t i = 0; i < count; ++i)
        {
            // bytes / 12 equals count / 3, and bytes / 6 equals 2 * count / 3. For 300 words, the
            // first value is reported at word 100 and the second at word 200. With a single word
            // both come at word 0, and with none neither is reported.
            if (atThirds.has_value() && i == bytes / 12)
                report (atThirds->first);

            if (atThirds.has_value() && i == bytes / 6)
                report (atThirds->second);

            writer.numberedChild (prefix, (int)i, attribute, (*words)[i]);
        }
    }

    void spectrum (const ParameterFormat::Table& t, std::pair<double, double> atThirds)
    {
        whole (CacheFiles::cachePath (t.file), CacheFiles::spectrumWords, t.prefix, t.attribute, atThirds);
    }
};
} // namespace

juce::Result ParameterFile::write (const juce::File& file, const XmlChildList& settings, int maxNum,
                                   const WordReader& readWords, const Progress& progress, const ShouldStop& shouldStop)
{
    // An empty reader falls back to reading the cache file directly.
    const WordReader reader = readWords ? readWords : WordReader (CacheWords::readFile);

    return XmlTextWriter::writeFile (
        file, ParameterFormat::root,
        [&] (XmlTextWriter& writer)
        {
            Collector collect{writer, reader, progress, shouldStop};

            writer.children (settings);

            collect.report (0.0);
            collect.table (ParameterFormat::reg);
            collect.report (0.1);
            collect.table (ParameterFormat::cross);
            collect.report (0.2);
            collect.table (ParameterFormat::amplitude);
            collect.report (0.3);

            // Results 1 to maxNum are read in turn; a maxNum of 0 or less writes none of them.
            for (int n = 1; n <= maxNum; ++n)
                collect.whole (CacheFiles::resultPath (n), CacheFiles::resultWords,
                               ParameterFormat::resultPrefix + juce::String (n), ParameterFormat::resultAttribute);

            // The left and right traces are read through resultPath by their own numbers and
            // written under a separate prefix.
            for (int n : {TraceNumbers::left, TraceNumbers::right})
                collect.whole (CacheFiles::resultPath (n), CacheFiles::resultWords,
                               ParameterFormat::leftRightPrefix + juce::String (n), ParameterFormat::resultAttribute);

            collect.report (0.4);
            collect.spectrum (ParameterFormat::leftSpectrum, std::make_pair (0.5, 0.6));
            collect.report (0.7);
            collect.spectrum (ParameterFormat::rightSpectrum, std::make_pair (0.8, 0.9));
        });
}
