#include "link/BlockWriter.h"

#include "io/RegularFile.h"
#include "link/BlockMarkers.h"
#include "link/CacheFiles.h"
#include "link/CacheWords.h"

#include <unistd.h>

BlockWriter::~BlockWriter()
{
    abandonRun();
}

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
        if (! isReadTrace (word (1)))
        {
            finishRun();
            return;
        }

        displayMode = word (1);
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
        std::fwrite (bytes, 1, fits, fpin);
        filled += fits;
    }
}

void BlockWriter::abandonRun()
{
    if (fpin == nullptr)
        return;

    std::fclose (fpin);
    fpin = nullptr;
    ::unlink (gathered.toRawUTF8());
}

void BlockWriter::finishRun()
{
    if (fpin == nullptr)
        return;

    const auto written = std::fflush (fpin) == 0 && std::ferror (fpin) == 0;
    const auto closed = std::fclose (fpin) == 0;
    fpin = nullptr;

    // A run the disk did not take in full is as incomplete as one cut off.
    if (! (written && closed && std::rename (gathered.toRawUTF8(), target.toRawUTF8()) == 0))
        ::unlink (gathered.toRawUTF8());
}

void BlockWriter::startRun (const juce::String& path)
{
    finishRun();

    // A FIFO, device or directory of that name is left alone: the run's
    // blocks are then dropped. A symbolic link is replaced by the new file
    // (only the Music folder is ever written), which is fine for a cache.
    if (juce::File (path).exists() && ! RegularFile::isRegular (path))
        return;

    target = path;
    gathered = runPath (path);
    filled = 0;
    ceiling = CacheFiles::maxBytesOfPath (path);

    // What stands under the hidden name is what is left of a run the
    // application never ended, or was put there to be written through: it
    // goes first, so that the run always makes a file of its own.
    ::unlink (gathered.toRawUTF8());
    fpin = RegularFile::openForWriting (gathered);
}
