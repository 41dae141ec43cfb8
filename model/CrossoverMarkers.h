#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The rules of the response page's crossover markers, apart from the page:
// which frequency a marker's pixel stands for, the text of its box, what it
// hands the output-band panel, and how far a drag may take it. Positions are
// page pixels on a page W pixels wide, where 20 Hz lies at x = 30 and 20 kHz
// at x = W - 10.
class CrossoverMarkers
{
public:
    static constexpr int leftBorder = 30;
    static constexpr int grabDistance = 4;
    static constexpr int minimumGap = 40;

    // The frequencies a marker shows and publishes. The output-band panel's
    // label carries whole hertz as plain digits: the lowest text is "1" (half
    // a hertz), the highest "999.9k" (999900); a million would be written
    // "1e+06" and read back as 1.
    static constexpr double lowestHz = 0.5;
    static constexpr double highestHz = 999900.0;

    // Positions come from the device and from parameter files unchecked, and
    // green may be dragged past the page's right border. A marker is drawn,
    // also partly or wholly off the page, while its frequency lies within
    // the borders above (which keeps the drawing's arithmetic small) and the
    // page has its axis (W > 40).
    static bool isDrawn (int x, int width);

    // The text of a marker at x: its own frequency's within the borders;
    // farther out, where the frequency vanishes or grows without bound, the
    // nearer border's. None while the page has no axis.
    static std::optional<juce::String> textAt (int x, int width);

    // 20 * 10^(3 (x - 30) / (W - 40)).
    static double frequencyAt (int x, int width);

    // Its inverse, the page's frequency axis (also the traces'):
    // 30 + (W - 40) log10 (f / 20) / 3.
    static double xOf (double hz, int width);

    // "21", "115", "850", "1.40k", "10.6k": one decimal above 10 kHz, two
    // from 1 to 10 kHz, below that whole hertz in steps of 5 up to 500 Hz and
    // of 10 up to 1 kHz.
    static juce::String textFor (double hz);

    // What the output-band panel's label gets for a marker text: the
    // kilohertz texts as hertz ("1.40k" gives "1400"), the others as they are.
    static juce::String publishedText (const juce::String& markerText);

    // A press grabs a marker within this many pixels of it, whatever y.
    static bool isWithinReach (int mouseX, int position);

    // Drag limits. Blue stops at 30 and 40 pixels before green (that one
    // wins); green stops 40 pixels after blue; red stops at W - 10. Far-off
    // partners (set from outside) never make these overflow.
    static int limitBlue (int x, int green);
    static int limitGreen (int x, int blue);
    static int limitRed (int x, int width);
};
