#pragma once

#include "files/ParameterFileReader.h"

#include <juce_core/juce_core.h>

#include <vector>

// What loading a parameter file gives the device and the measured-result
// cache files: each result as its header [170, n, 1400], its 1400 values
// (CacheFiles::resultValues) in data blocks and [187]; the tables and spectra
// between their markers and 85.
class ParameterUpload
{
public:
    // A result's words placed at their indexes; words it does not give are 0.
    static std::vector<juce::int32> resultBuffer (const ParameterFileReader::Result& result);

    // A result's cache file: its words in document order, least significant
    // byte first.
    static juce::MemoryBlock resultFileBytes (const ParameterFileReader::Result& result);

    // The blocks of one result, from its header to [187]: the values after
    // the result's number and count, which the header carries in their place.
    static std::vector<juce::MemoryBlock> resultBlocks (const ParameterFileReader::Result& result);

    // The register, crossover and amplitude tables and the two spectra, each
    // between its marker and 85, in that order (S,A, which closes the
    // upload, is a command of its own).
    static std::vector<juce::MemoryBlock> tableBlocks (const ParameterFileReader::Contents& contents);
};
