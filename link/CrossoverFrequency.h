#pragma once

#include <juce_core/juce_core.h>

// The leading whole number of a crossover label's text, as the device and the
// parameter files expect it: blanks skipped, an optional minus sign, then the
// digits up to the first other character; no digits give 0. Numbers beyond
// the int range stop at its ends instead of wrapping.
int crossoverFrequencyFromText (const juce::String& text);
