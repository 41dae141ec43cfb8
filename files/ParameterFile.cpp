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

    void report (double value) const
    {
        if (progress)
            progress (value);
    }

    // A table of fixed size: missing words at its end are written as 0.
    void table (const juce::String& name, int size, const juce::String& prefix, const juce::String& attribute) const
    {
        auto words = readWords (CacheFiles::cachePath (name), (std::size_t)size);

        if (! words.has_value())
            return;

        words->resize ((std::size_t)size, 0);

        for (int i = 0; i < size; ++i)
            writer.numberedChild (prefix, i, attribute, (*words)[(std::size_t)i]);
    }

    // A file of any length: as many words as it holds. `atThirds` are the
    // progress values shown a third and two thirds of the way through.
    void whole (const juce::String& path, const juce::String& prefix, const juce::String& attribute,
                std::optional<std::pair<double, double>> atThirds = {}) const
    {
        const auto words = readWords (path, SIZE_MAX);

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
                                   const WordReader& readWords, const Progress& progress)
{
    const WordReader reader = readWords ? readWords : WordReader (CacheWords::readFile);

    return XmlTextWriter::writeFile (
        file, "allValue",
        [&] (XmlTextWriter& writer)
        {
            const Collector collect{writer, reader, progress};

            writer.children (settings);

            collect.report (0.0);
            collect.table ("reg", regWords, "reg", "regValue");
            collect.report (0.1);
            collect.table ("cross", crossWords, "cross", "crossValue");
            collect.report (0.2);
            collect.table ("amplitude", ampWords, "amp", "ampValue");
            collect.report (0.3);

            for (int n = 1; n <= maxNum; ++n)
                collect.whole (CacheFiles::resultPath (n), "fft" + juce::String (n), "fftValue");

            for (int n : {11, 12})
                collect.whole (CacheFiles::resultPath (n), "lrfft" + juce::String (n), "fftValue");

            collect.report (0.4);
            collect.whole (CacheFiles::cachePath ("psd_L.bin"), "psdl", "psdlValue", std::make_pair (0.5, 0.6));
            collect.report (0.7);
            collect.whole (CacheFiles::cachePath ("psd_R.bin"), "psdr", "psdrValue", std::make_pair (0.8, 0.9));
        });
}
