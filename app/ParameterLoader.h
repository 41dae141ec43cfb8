#pragma once

#include "files/ParameterFileReader.h"

class MainContentComponent;

// Puts a parameter file back: the curve and the crossover markers, the
// panels through their restoring setters, the measured-result cache files,
// and the device, which gets the results and the tables as data blocks.
class ParameterLoader
{
public:
    // Reads `file` first: one that is missing, not well-formed, refused or
    // not a parameter file changes nothing and is shown in a warning box.
    static bool load (MainContentComponent& main, const juce::File& file);

    // What a load does with a file's contents, in this order: the curve and
    // the settings (the switches send their commands at once, the sliders
    // and combo boxes later, if changed), M,N, each result's cache file and
    // upload with the response page told after the points and again after
    // the left and right results, repaints, then the table upload closed by
    // S,A when the file held table words. A result file that cannot be
    // opened for writing (one the user may not write among them) is neither
    // written nor uploaded, without a word; one whose write fails (a full
    // disk) keeps its old content, is not uploaded and is named in one
    // warning box at the end.
    static void apply (MainContentComponent& main, const ParameterFileReader::Contents& contents);
};
