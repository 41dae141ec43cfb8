#include "link/BlockWriter.h"

#include "link/BlockMarkers.h"
#include "link/CacheFiles.h"
#include "link/CacheWords.h"
#include "link/TraceNumbers.h"

#include <sys/stat.h>
#include <unistd.h>

juce::String BlockWriter::cacheNameForMarker (int marker)
{
    switch (marker)
    {
    case BlockMarkers::reg:
        return CacheFiles::regName;
    case BlockMarkers::cross:
        return CacheFiles::crossName;
    case BlockMarkers::amplitude:
        return CacheFiles::amplitudeName;
    case BlockMarkers::despoint:
        return CacheFiles::despointName;
    case BlockMarkers::leftSpectrum:
        return CacheFiles::leftSpectrumName;
    case BlockMarkers::rightSpectrum:
        return CacheFiles::rightSpectrumName;
    default:
        return {};
    }
}

juce::String BlockWriter::runPath (const juce::String& path, int other)
{
    const auto folderEnd = path.lastIndexOfChar ('/') + 1;
    const auto name = path.substring (folderEnd) + (other > 0 ? "." + juce::String (other) : juce::String());
    return path.substring (0, folderEnd) + "." + name + ".part";
}

std::optional<BlockWriter::FailedRun> BlockWriter::write (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto word = [bytes] (std::size_t i) { return (int)CacheWords::at (bytes, i); };

    if (size == 12 && word (0) == BlockMarkers::resultHeader)
    {
        // Only traces that the response page reads get a file; any other
        // number would let a sender create files without end. Such a result
        // is dropped: with no run open, its blocks are passed over up to
        // its end marker.
        resultTrace = word (1);

        if (! TraceNumbers::isKept (resultTrace))
            return finishRun();

        auto ended = finishRun();
        startRun (CacheFiles::resultPath (resultTrace));

        // The file starts with the trace number and the value count.
        append (bytes + 4, 8);
        return ended;
    }

    if (size == 4)
    {
        const auto marker = word (0);

        if (marker == BlockMarkers::endOfRun || marker == BlockMarkers::endOfResult)
            return finishRun();

        if (const auto name = cacheNameForMarker (marker); name.isNotEmpty())
        {
            auto ended = finishRun();
            startRun (CacheFiles::cachePath (name));
            return ended;
        }

        return {};
    }

    append (bytes, size);
    return {};
}

void BlockWriter::append (const char* bytes, size_t size)
{
    if (fpin == nullptr)
        return;

    // A block that would take the file past its ceiling keeps the part that
    // fits; the rest of the run is dropped, and the run still ends on its
    // closing marker.
    const auto fits = juce::jmin (size, ceiling - filled);

    if (fits > 0)
    {
        fpin->stream().write (bytes, fits);
        filled += fits;
    }
}

void BlockWriter::abandonRun()
{
    fpin.reset();
}

std::optional<BlockWriter::FailedRun> BlockWriter::finishRun()
{
    if (fpin == nullptr)
        return {};

    // A run the disk did not take in full is as incomplete as one cut off;
    // either way its file keeps what it held, and the user is to know.
    const auto result = fpin->commit();
    fpin.reset();

    if (result.wasOk())
        return {};

    return FailedRun{target, result.getErrorMessage()};
}

void BlockWriter::startRun (const juce::String& path)
{
    jassert (fpin == nullptr);

    target = path;
    filled = 0;
    ceiling = CacheFiles::maxBytesOfPath (path);

    // Not synced: the unit's next blocks wait on the message thread meanwhile,
    // and a cache lost to a power cut is measured again; the rename alone
    // keeps readers from a half run.
    FileReplacer::Plan plan;
    plan.links = FileReplacer::Links::replace;
    plan.sync = false;

    // A name that cannot be written (a FIFO, a device, a folder, a file the
    // user may not write) drops the run's blocks. What stands at the hidden
    // name is cleared first; where it cannot be (a folder), another hidden
    // name is taken, so that one such thing does not stop every run.
    for (int other = 0; other <= otherRunPaths && fpin == nullptr; ++other)
    {
        const auto hidden = runPath (path, other);
        plan.newName = juce::File (hidden).getFileName();

        auto why = juce::Result::ok();
        fpin = FileReplacer::begin (juce::File (path), plan, why);

        struct stat standing;

        if (fpin == nullptr && ::lstat (hidden.toRawUTF8(), &standing) != 0)
            break;
    }
}

void BlockWriter::removeLeftRuns()
{
    juce::StringArray paths;

    for (const auto marker : {BlockMarkers::reg, BlockMarkers::cross, BlockMarkers::amplitude, BlockMarkers::despoint,
                              BlockMarkers::leftSpectrum, BlockMarkers::rightSpectrum})
        paths.add (CacheFiles::cachePath (cacheNameForMarker (marker)));

    for (int n = TraceNumbers::firstKept; n <= TraceNumbers::lastKept; ++n)
        paths.add (CacheFiles::resultPath (n));

    for (const auto& path : paths)
        for (int other = 0; other <= otherRunPaths; ++other)
            ::unlink (runPath (path, other).toRawUTF8());
}
