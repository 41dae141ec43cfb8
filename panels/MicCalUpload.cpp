/*
 * Checks a microphone-calibration file and, when every check passes, prepares the blocks to
 * upload: a calibration marker, the file's data blocks from UploadFraming, and a close marker. The
 * constructor does all the work and stops at the first failed check, leaving outcome on that
 * reason and blocks empty. The checks run in order: path length, existence, opening, size, then
 * whether any data block looks like a control block. The alert getters turn the outcome into a
 * title and a text.
 */
#include "panels/MicCalUpload.h"

#include "link/BlockWriter.h"
#include "link/UploadFraming.h"

MicCalUpload::MicCalUpload (const juce::File& f) : file (f)
{
    // A longer path would be opened cut short, as another file's name.
    if (file.getFullPathName().getNumBytesAsUTF8() > (size_t)maxPathBytes)
    {
        outcome = Outcome::pathTooLong;
        return;
    }

    if (! file.existsAsFile())
    {
        outcome = Outcome::missing;
        return;
    }

    juce::FileInputStream in (file);

    if (in.failedToOpen())
    {
        outcome = Outcome::cannotOpen;
        return;
    }

    size = in.getTotalLength();

    if (size > maxFileSize)
    {
        outcome = Outcome::tooLarge;
        return;
    }

    // Bytes that cannot be read go out as 0, so every block keeps its size.
    juce::MemoryBlock data ((size_t)size, true);

    // An empty file skips the read, and its zero-length block still goes through dataBlocks.
    if (size > 0)
        in.read (data.getData(), (int)size);

    auto dataBlocks = UploadFraming::dataBlocks (data);
    // Integer division drops a partial last block: a size of 10 with a block size of 4 gives 2.
    wholeBlocks = size / (juce::int64)UploadFraming::blockSize;

    for (const auto& block : dataBlocks)
    {
        // A single control-shaped block rejects the whole file before anything is queued, so no
        // partial upload is prepared.
        if (UploadFraming::looksLikeControlBlock (block))
        {
            outcome = Outcome::controlShapedBlock;
            return;
        }
    }

    // The markers frame the data: the calibration marker goes first and the close marker last.
    blocks.push_back (UploadFraming::marker (BlockWriter::calibrationMarker));

    for (auto& block : dataBlocks)
        blocks.push_back (std::move (block));

    blocks.push_back (UploadFraming::marker (BlockWriter::closeMarker));
}

juce::String MicCalUpload::getAlertTitle() const
{
    switch (outcome)
    {
    case Outcome::pathTooLong:
        return "The file path is too long";
    case Outcome::missing:
        return "The file doesn't exist";
    case Outcome::tooLarge:
        return "The file is too large";
    case Outcome::controlShapedBlock:
        return "The file cannot be sent";
    case Outcome::ready:
    // ready and cannotOpen get no title here, so both return an empty string.
    case Outcome::cannotOpen:
        break;
    }

    return {};
}

juce::String MicCalUpload::getAlertText() const
{
    const auto path = file.getFullPathName();

    switch (outcome)
    {
    case Outcome::pathTooLong:
        return "The full path of the calibration file is longer than " + juce::String (maxPathBytes) +
               " bytes. Move the file to a shorter path. Nothing was sent.";
    case Outcome::missing:
        return path;
    case Outcome::tooLarge:
        return path + " has " + juce::String (size) + " bytes; a microphone-calibration file has at most " +
               juce::String (maxFileSize) + ". Nothing was sent.";
    case Outcome::controlShapedBlock:
        return path + " has only " + juce::String (size) +
               " bytes, which the device takes as a control block, not as data. Nothing was sent. "
               "Adding or removing a character (a blank line at the end, for example) makes it sendable.";
    case Outcome::ready:
    // As in getAlertTitle, these two outcomes give an empty text.
    case Outcome::cannotOpen:
        break;
    }

    return {};
}
