#include "link/BlockWriter.h"

#include "link/CacheFiles.h"
#include "link/CacheWords.h"

BlockWriter::~BlockWriter()
{
    closeFile();
}

juce::String BlockWriter::cacheNameForMarker (int marker)
{
    switch (marker)
    {
    case regMarker:
        return "reg";
    case crossMarker:
        return "cross";
    case amplitudeMarker:
        return "amplitude";
    case despointMarker:
        return "despoint";
    case psdLeftMarker:
        return "psd_L.bin";
    case psdRightMarker:
        return "psd_R.bin";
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
        if (fpin != nullptr)
            std::fwrite (bytes + 4, 1, 8, fpin);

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

    if (fpin != nullptr && size > 0)
        std::fwrite (bytes, 1, size, fpin);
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
    fpin = std::fopen (path.toRawUTF8(), "wb");
}
