#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// A microphone-calibration file made ready for the device: its bytes, as
// they are, in data blocks between the markers 204 and 85. Files the device
// could not take whole are refused with the reason the user is shown.
class MicCalUpload
{
public:
    // A real calibration table is a few kilobytes of text; the upload holds
    // the message thread and sends its datagrams back to back, so a file a
    // hundred times that size is a wrong choice, not a table.
    static constexpr juce::int64 maxFileSize = 1024 * 1024;

    // The longest full path, in UTF-8 bytes, that is opened as it is.
    static constexpr int maxPathBytes = 4095;

    enum class Outcome
    {
        ready,
        pathTooLong,
        missing,
        cannotOpen, // also anything that is not a regular file: a FIFO, a device
        tooLarge,
        controlShapedBlock
    };

    // Checks and reads the file; nothing is sent here.
    explicit MicCalUpload (const juce::File& file);

    Outcome getOutcome() const { return outcome; }

    // The alert's title and text for a refused file; empty when ready, and
    // for a file that cannot be opened (that one passes silently).
    juce::String getAlertTitle() const;
    juce::String getAlertText() const;

    // What goes to the device, in order: the start marker, the data blocks,
    // the end marker. Empty unless ready.
    const std::vector<juce::MemoryBlock>& getBlocks() const { return blocks; }

    // The number of whole 1024-byte blocks, on which the progress counts.
    juce::int64 getWholeBlocks() const { return wholeBlocks; }

private:
    juce::File file;
    Outcome outcome = Outcome::ready;
    juce::int64 size = 0;
    juce::int64 wholeBlocks = 0;
    std::vector<juce::MemoryBlock> blocks;
};
