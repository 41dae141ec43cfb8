#include "link/BlockWriter.h"

#include "link/CacheFiles.h"
#include "link/CacheWords.h"
#include "link/RegularFile.h"

BlockWriter::~BlockWriter()
{
    closeFile();
}

juce::String BlockWriter::cacheNameForMarker (int marker)
{
    switch (marker)
    {
    case regMarker:
        return CacheFiles::regName;
    case crossMarker:
        return CacheFiles::crossName;
    case amplitudeMarker:
        return CacheFiles::amplitudeName;
    case despointMarker:
        return CacheFiles::despointName;
    case psdLeftMarker:
        return CacheFiles::leftSpectrumName;
    case psdRightMarker:
        return CacheFiles::rightSpectrumName;
    default:
        return {};
    }
}

void BlockWriter::write (const void* data, size_t size)
{
    ++blocksWritten;

    if (data == nullptr)
        return;

    const auto* bytes = static_cast<const char*> (data);
    const auto word = [bytes] (std::size_t i) { return (int)CacheWords::at (bytes, i); };

    if (size == 12 && word (0) == resultHeaderWord)
    {
        // Only traces that the response page reads get a file; any other
        // number would let a sender create files without end. Such a result
        // is dropped: with no file open, its blocks are passed over up to
        // its end marker.
        if (! isReadTrace (word (1)))
        {
            closeFile();
            return;
        }

        displayMode = word (1);
        openFile (CacheFiles::resultPath (displayMode));

        // The file starts with the trace number and the value count.
        append (bytes + 4, 8);
        return;
    }

    if (size == 4)
    {
        const auto marker = word (0);

        if (marker == closeMarker || marker == endOfResultMarker)
            closeFile();
        else if (const auto name = cacheNameForMarker (marker); name.isNotEmpty())
            openFile (CacheFiles::cachePath (name));

        return;
    }

    append (bytes, size);
}

void BlockWriter::append (const char* bytes, size_t size)
{
    if (fpin == nullptr || size == 0)
        return;

    // A block that would take the file past its ceiling ends the run: the
    // file keeps the whole blocks it had, and the rest of the run, which
    // would no longer sit where its layout puts it, is passed over.
    if (size > ceiling - filled)
    {
        closeFile();
        return;
    }

    std::fwrite (bytes, 1, size, fpin);
    filled += size;
}

void BlockWriter::closeFile()
{
    if (fpin != nullptr)
    {
        std::fclose (fpin);
        fpin = nullptr;
    }
}

void BlockWriter::openFile (const juce::String& path)
{
    closeFile();

    // A FIFO, device or directory of that name is left alone: the run's
    // blocks are then dropped.
    fpin = RegularFile::openForWriting (path);
    filled = 0;
    ceiling = CacheFiles::maxBytesOfPath (path);
}
