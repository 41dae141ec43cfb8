#include "files/ParameterFile.h"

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
        return stop() ? std::nullopt : words;
    }

    bool stop()
    {
        if (! stopped && shouldStop && shouldStop())
        {
            stopped = true;
            writer.abandon ("The save was stopped before it was complete");
        }

        return stopped;
    }

    // A table of fixed size: missing words at its end are written as 0.
    void table (const juce::String& name, const juce::String& prefix, const juce::String& attribute)
    {
        const auto size = CacheFiles::maxBytes (name) / 4;
        auto words = read (CacheFiles::cachePath (name), size);

        if (! words.has_value())
            return;

        words->resize (size, 0);

        for (std::size_t i = 0; i < size; ++i)
            writer.numberedChild (prefix, (int)i, attribute, (*words)[i]);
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
            if (atThirds.has_value() && i == bytes / 12)
                report (atThirds->first);

            if (atThirds.has_value() && i == bytes / 6)
                report (atThirds->second);

            writer.numberedChild (prefix, (int)i, attribute, (*words)[i]);
        }
    }
};
} // namespace

juce::Result ParameterFile::write (const juce::File& file, const XmlChildList& settings, int maxNum,
                                   const WordReader& readWords, const Progress& progress,
                                   const ShouldStop& shouldStop)
{
    const WordReader reader = readWords ? readWords : WordReader (CacheWords::readFile);

    return XmlTextWriter::writeFile (
        file, "allValue",
        [&] (XmlTextWriter& writer)
        {
            Collector collect{writer, reader, progress, shouldStop};

            writer.children (settings);

            collect.report (0.0);
            collect.table (CacheFiles::regName, "reg", "regValue");
            collect.report (0.1);
            collect.table (CacheFiles::crossName, "cross", "crossValue");
            collect.report (0.2);
            collect.table (CacheFiles::amplitudeName, "amp", "ampValue");
            collect.report (0.3);

            for (int n = 1; n <= maxNum; ++n)
                collect.whole (CacheFiles::resultPath (n), CacheFiles::resultWords, "fft" + juce::String (n),
                               "fftValue");

            for (int n : {11, 12})
                collect.whole (CacheFiles::resultPath (n), CacheFiles::resultWords, "lrfft" + juce::String (n),
                               "fftValue");

            collect.report (0.4);
            collect.whole (CacheFiles::cachePath (CacheFiles::leftSpectrumName), CacheFiles::spectrumWords, "psdl", "psdlValue",
                           std::make_pair (0.5, 0.6));
            collect.report (0.7);
            collect.whole (CacheFiles::cachePath (CacheFiles::rightSpectrumName), CacheFiles::spectrumWords, "psdr", "psdrValue",
                           std::make_pair (0.8, 0.9));
        });
}
