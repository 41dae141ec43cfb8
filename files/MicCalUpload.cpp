#include "files/MicCalUpload.h"

#include "io/RegularFile.h"
#include "link/BlockMarkers.h"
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

    // Only a regular file, opened without waiting and read no further than
    // the ceiling: a FIFO would hold the message thread until a writer came,
    // and a device such as /dev/zero would read for ever (or as empty).
    // Either counts as a file that cannot be opened.
    auto contents = RegularFile::read (file.getFullPathName(), (size_t)maxFileSize);

    if (! contents.has_value())
    {
        outcome = Outcome::cannotOpen;
        return;
    }

    if (contents->longer)
    {
        size = juce::jmax (file.getSize(), maxFileSize + 1);
        outcome = Outcome::tooLarge;
        return;
    }

    const auto& data = contents->bytes;
    size = (juce::int64)data.getSize();

    auto dataBlocks = UploadFraming::dataBlocks (data);
    wholeBlocks = size / (juce::int64)UploadFraming::blockSize;

    for (const auto& block : dataBlocks)
    {
        if (UploadFraming::looksLikeControlBlock (block))
        {
            outcome = Outcome::controlShapedBlock;
            return;
        }
    }

    blocks.push_back (UploadFraming::marker (BlockMarkers::calibration));

    for (auto& block : dataBlocks)
        blocks.push_back (std::move (block));

    blocks.push_back (UploadFraming::marker (BlockMarkers::endOfRun));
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
    case Outcome::cannotOpen:
        break;
    }

    return {};
}
