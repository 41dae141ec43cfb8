#include "link/BlockWriter.h"

#include "link/BlockMarkers.h"
#include "link/CacheFiles.h"
#include "link/CacheWords.h"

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

juce::String BlockWriter::runPath (const juce::String& path)
{
    const auto folderEnd = path.lastIndexOfChar ('/') + 1;
    return path.substring (0, folderEnd) + "." + path.substring (folderEnd) + ".part";
}

void BlockWriter::write (const void* data, size_t size)
{
    if (data == nullptr)
        return;

    const auto* bytes = static_cast<const char*> (data);
    const auto word = [bytes] (std::size_t i) { return (int)CacheWords::at (bytes, i); };

    if (size == 12 && word (0) == BlockMarkers::resultHeader)
    {
        // Only traces that the response page reads get a file; any other
        // number would let a sender create files without end. Such a result
        // is dropped: with no run open, its blocks are passed over up to
        // its end marker.
        displayMode = word (1);

        if (! isReadTrace (displayMode))
        {
            finishRun();
            return;
        }

        startRun (CacheFiles::resultPath (displayMode));

        // The file starts with the trace number and the value count.
        append (bytes + 4, 8);
        return;
    }

    if (size == 4)
    {
        const auto marker = word (0);

        if (marker == BlockMarkers::endOfRun || marker == BlockMarkers::endOfResult)
            finishRun();
        else if (const auto name = cacheNameForMarker (marker); name.isNotEmpty())
            startRun (CacheFiles::cachePath (name));

        return;
    }

    append (bytes, size);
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

void BlockWriter::finishRun()
{
    if (fpin == nullptr)
        return;

    // A run the disk did not take in full is as incomplete as one cut off.
    fpin->commit();
    fpin.reset();
}

void BlockWriter::startRun (const juce::String& path)
{
    finishRun();

    target = path;
    filled = 0;
    ceiling = CacheFiles::maxBytesOfPath (path);

    // Not synced: the unit's next blocks wait on the message thread meanwhile,
    // and a cache lost to a power cut is measured again; the rename alone
    // keeps readers from a half run.
    FileReplacer::Plan plan;
    plan.links = FileReplacer::Links::replace;
    plan.newName = juce::File (runPath (path)).getFileName();
    plan.sync = false;

    // A name that cannot be written (a FIFO, a device, a folder, a file the
    // user may not write) drops the run's blocks.
    auto why = juce::Result::ok();
    fpin = FileReplacer::begin (juce::File (path), plan, why);
}

void BlockWriter::removeLeftRuns()
{
    juce::StringArray paths;

    for (const auto marker : {BlockMarkers::reg, BlockMarkers::cross, BlockMarkers::amplitude, BlockMarkers::despoint,
                              BlockMarkers::leftSpectrum, BlockMarkers::rightSpectrum})
        paths.add (CacheFiles::cachePath (cacheNameForMarker (marker)));

    for (int n = firstTrace; n <= lastTrace; ++n)
        paths.add (CacheFiles::resultPath (n));

    for (const auto& path : paths)
        ::unlink (runPath (path).toRawUTF8());
}
