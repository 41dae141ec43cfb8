/*
 * Holds a table of the window's fixed texts, each paired with the font height it is drawn at and
 * the width of its text area, plus a check of whether a text stays whole in a given font. rows()
 * builds the table once and hands out a reference to it; callers build a juce::Font from each
 * row's height and pass it with the row to keepsWhole. keepsWhole picks one of three TextFit
 * checks by the row's Drawn kind, so the same text can pass as one kind and fail as another.
 * isValueBox singles out the rows whose loss of a character would change a shown number.
 */
#pragma once

#include "tools/shared/TextFit.h"

#include <vector>

// Every fixed text of the window with the font height it is drawn at and the
// width the framework gives it. Heights: 14 is the graphics context's default
// font, 15 a label's default font; text buttons get min(15, 0.6 h) (16 for
// the default look when taller than 26), combo boxes min(16, 0.85 h).
// Widths of buttons, labels and combo boxes are their text areas: a text
// button loses its corner indents on both sides, a label 5 pixels of border
// on each side, a combo box's label also the 30 pixels of its arrow.
namespace FixedTexts
{
// Selects which TextFit check keepsWhole runs for a row, and so whether blanks, slack and
// squeezing are taken into account.
enum class Drawn
{
    text,      // Graphics::drawText: blanks count, one pixel of slack
    fitted,    // drawFittedText: trimmed, may be squeezed to 0.7 of its width
    unsqueezed // a label whose minimum horizontal scale is 1.0
};

// One table entry; a row is plain aggregate data whose strings are literals, so the pointers stay
// valid for the whole program.
struct Row
{
    // A free description, not a key: several rows share one (both "Measure" texts, all the
    // "caption" rows), and isValueBox tests only its prefix.
    const char* where;
    const char* text;
    // Pixel height for juce::Font, derived by the header rule: the 45 x 22 Compute button gets
    // min(15, 0.6 × 22) = 13.2, and a 100 x 25 combo gets min(16, 0.85 × 25 = 21.25) = 16.
    float height;
    // Width of the text area, not of the component: the 102-pixel unit-name label loses 5 on each
    // side to give 92, and a 90-pixel combo loses 30 for its arrow and 10 of label border to give
    // 50.
    int width;
    // Chooses the check in keepsWhole; a text row keeps its blanks, so " SUBWOOFER " is measured
    // with both of them.
    Drawn drawn;
};

// Passes the untrimmed text and the width as a float to the chosen check; any trimming for fitted
// rows is up to the TextFit function.
inline bool keepsWhole (const Row& row, const juce::Font& font)
{
    // The switch covers every enumerator, so adding a Drawn kind needs a case here, or the row
    // falls through to the false below.
    switch (row.drawn)
    {
    // Rows drawn with drawText; their check gets the one pixel of slack described at the
    // enumerator.
    case Drawn::text:
        return TextFit::drawTextKeepsWhole (font, row.text, (float)row.width);
    // Rows drawn with drawFittedText, which may squeeze the text to fit, so a squeezed but
    // complete text passes.
    case Drawn::fitted:
        return TextFit::fittedTextKeepsWhole (font, row.text, (float)row.width);
    // Labels that may not be squeezed use the shape check instead, so a text that fits only by
    // squeezing does not count as whole here.
    case Drawn::unsqueezed:
        return TextFit::fittedTextKeepsShape (font, row.text, (float)row.width);
    }

    // Reached only for a value outside the three enumerators; such a row is then counted as cut.
    return false;
}

// The value boxes show numbers: a lost digit would be a wrong value.
inline bool isValueBox (const Row& row)
{
    // A case-sensitive prefix test on where, so every row in the "fader value" group counts
    // whatever its text, and a row elsewhere showing a number does not.
    return juce::String (row.where).startsWith ("fader value");
}

// Builds the table on the first call as a function-local static, initialised once even with
// several threads, and returns a reference that stays valid until exit. The order and repeats
// matter to callers that count rows: "LEVEL" appears twice, at 10 and at 14 pixels, and "-60" five
// times across panels and heights, each counted on its own. The last group holds the fader value
// boxes at their extreme values, all in 14-pixel areas at height 12.
inline const std::vector<Row>& rows()
{
    using D = Drawn;

    // clang-format off
    static const std::vector<Row> table {
        // Top bar
        {"top: Connect (80 x 30)",             "Connect",        15.0f, 62, D::fitted},
        {"top: unit button (83 x 20)",         "0.0.0.0",        12.0f, 69, D::fitted},
        {"top: unit name (102 x 20)",          "UNIT1",          15.0f, 92, D::unsqueezed},

        // Input panel
        {"input: measure (90 x 20)",           "Measure OFF",    12.0f, 76, D::fitted},
        {"input: measure (90 x 20)",           "Measure ON",     12.0f, 76, D::fitted},
        {"input: top label (60 x 20)",         "0 dB",           15.0f, 50, D::fitted},
        {"input: CHECK (120 x 25)",            "CHECK",          15.0f, 104, D::fitted},
        {"input: L (30 x 25)",                 "L",              15.0f, 14, D::fitted},
        {"input: STEREO (56 x 25)",            "STEREO",         15.0f, 40, D::fitted},
        {"input: R (30 x 25)",                 "R",              15.0f, 14, D::fitted},
        {"input: caption",                     "MIC GAIN",       10.0f, 60, D::text},
        {"input: caption",                     "LEVEL",          10.0f, 40, D::text},
        {"input: caption",                     "SIGNAL",         10.0f, 50, D::text},
        {"input: mic gain scale",              "64",             10.0f, 25, D::text},
        {"input: meter scale",                 "-60",            10.0f, 25, D::text},
        {"input: meter scale",                 "-10",            10.0f, 25, D::text},

        // Output panel
        {"output: combo (90 x 20)",            "ANALOG",         16.0f, 50, D::fitted},
        {"output: combo (90 x 20)",            "AES/EBU",        16.0f, 50, D::fitted},
        {"output: BYPASS (65 x 25)",           "BYPASS",         15.0f, 49, D::fitted},
        {"output: BYPASS (65 x 25)",           "PROCESS",        15.0f, 49, D::fitted},
        {"output: MUTE (50 x 25)",             "MUTE",           15.0f, 34, D::fitted},
        {"output: caption",                    "LEVEL",          14.0f, 50, D::text},
        {"output: caption",                    "MASTER",         14.0f, 60, D::text},
        {"output: meter scale",                "0",              10.0f, 30, D::text},
        {"output: meter scale",                "-60",            10.0f, 35, D::text},

        // Output-band panel
        {"bands: caption",                     " SUBWOOFER ",    14.0f, 84, D::text},
        {"bands: caption",                     " MAIN/WOOFER ",  14.0f, 84, D::text},
        {"bands: caption",                     " TWEETER ",      14.0f, 84, D::text},
        {"bands: meter scale",                 "-60",            10.0f, 35, D::text},
        {"bands: output indicator (75 x 30)",  "OUTPUT 6-5",     15.0f, 75, D::text},
        {"bands: output indicator (75 x 30)",  "OUTPUT 4-3",     15.0f, 75, D::text},
        {"bands: output indicator (75 x 30)",  "OUTPUT 2-1",     15.0f, 75, D::text},
        {"bands: mute (20 x 20)",              "M",              15.0f, 20, D::text},
        {"bands: crossover label (50 x 15)",   "500",            15.0f, 40, D::fitted},
        {"bands: crossover label (50 x 15)",   "10600",          15.0f, 40, D::fitted},

        // System-settings panel
        {"system: title",                      "SYSTEM SETTING", 14.0f, 225, D::text},
        {"system: caption",                    "CLOCK SOURCE",   14.0f, 100, D::text},
        {"system: caption",                    "SAMPLE CLOCK",   14.0f, 100, D::text},
        {"system: caption",                    "LFE FORMAT",     14.0f, 100, D::text},
        {"system: caption",                    "FILTER TAP",     14.0f, 80, D::text},
        {"system: caption",                    "SYSTEM LATENCY ", 14.0f, 110, D::text},
        {"system: caption",                    "0.25ms ",        14.0f, 100, D::text},
        {"system: combo (100 x 25)",           "Master 48k",     16.0f, 60, D::fitted},
        {"system: combo (100 x 25)",           "Word Clock",     16.0f, 60, D::fitted},
        {"system: combo (100 x 25)",           "MAIN+1 SUB",     16.0f, 60, D::fitted},
        {"system: combo (100 x 25)",           "MAIN+2 SUB",     16.0f, 60, D::fitted},
        {"system: combo (100 x 25)",           "4096",           16.0f, 60, D::fitted},
        {"system: sample clock (100 x 25)",    "48k Hz",         15.0f, 90, D::fitted},
        {"system: sample clock (100 x 25)",    "Not Support",    15.0f, 90, D::fitted},

        // System-information panel (the captions are drawn without their
        // trailing blanks)
        {"info: title",                        "SYSTEM INFO",    14.0f, 227, D::text},
        {"info: caption",                      "Manufacturer:",  14.0f, 130, D::text},
        {"info: caption",                      "Model:",         14.0f, 130, D::text},
        {"info: caption",                      "Firmware version:", 14.0f, 130, D::text},
        {"info: caption",                      "Control Module version:", 14.0f, 130, D::text},
        {"info: caption",                      "Tovenmark",      14.0f, 60, D::text},
        {"info: caption",                      "QYD-1",          14.0f, 60, D::text},
        {"info: firmware (60 x 30)",           "1.00",           15.0f, 50, D::fitted},
        {"info: control module (60 x 30)",     "1000",           15.0f, 50, D::fitted},

        // Centre page host
        {"centre: tab",                        "Curve Design",   15.0f, 100, D::text},
        {"centre: tab",                        "Frequency Response & CrossOver", 15.0f, 210, D::text},

        // Curve design page and editor
        {"curve: gain caption",                "-12dB",          10.0f, 30, D::text},
        {"curve: gain caption",                "-6dB",           10.0f, 30, D::text},
        {"curve: frequency caption",           "100",            10.0f, 30, D::text},
        {"curve: frequency caption",           "10k",            10.0f, 40, D::text},
        {"curve: frequency caption",           "20kHz",          10.0f, 40, D::text},
        {"curve: APPLY (120 x 25)",            "APPLY CURVE DESIGN", 15.0f, 104, D::fitted},
        {"curve: RESET (120 x 25)",            "RESET TO FLAT",  15.0f, 104, D::fitted},
        {"curve: marker",                      "Apply From 19.95kHz", 14.0f, 100, D::fitted},
        {"curve: marker",                      "Apply To 19.95kHz", 14.0f, 100, D::fitted},
        {"curve: point",                       "19999Hz  -12dB", 14.0f, 100, D::text},

        // Measurement panel
        {"measure: title",                     "MEASURE BY POINT", 14.0f, 225, D::text},
        {"measure: caption",                   "MEASURE NOTE",   14.0f, 100, D::text},
        {"measure: Compute (45 x 22)",         "Compute",        13.2f, 31, D::fitted},
        {"measure: Reset (40 x 22)",           "Reset",          13.2f, 26, D::fitted},
        {"measure: Select Mic Cal (100 x 22)", "Select Mic Cal", 13.2f, 86, D::fitted},

        // Response page
        {"response: level",                    " 90dB",          10.0f, 30, D::text},
        {"response: level",                    "  0dB",          10.0f, 30, D::text},
        {"response: frequency",                "100",            10.0f, 30, D::text},
        {"response: frequency",                "10k",            10.0f, 40, D::text},
        {"response: band",                     "Sub Woofer",     10.0f, 70, D::text},
        {"response: band",                     "Woofer",         10.0f, 40, D::text},
        {"response: band",                     "Middle",         10.0f, 40, D::text},
        {"response: marker",                   "10.6kHz",        10.0f, 40, D::text},
        {"response: marker",                   "2.32kHz",        10.0f, 40, D::text},
        {"response: marker",                   "850Hz",          10.0f, 40, D::text},
        {"response: axis",                     "20",             10.0f, 40, D::text},
        {"response: axis",                     "20kHz",          10.0f, 40, D::text},
        {"response: Apply CrossOver (100 x 25)", "Apply CrossOver", 15.0f, 84, D::fitted},
        {"response: slope (85 x 25)",          "12dB/Oct",       16.0f, 45, D::fitted},

        // The faders' value boxes at their extreme values
        {"fader value: SIGNAL",                "-80",            12.0f, 14, D::text},
        {"fader value: MASTER",                "-60",            12.0f, 14, D::text},
        {"fader value: MASTER",                "6",              12.0f, 14, D::text},
        {"fader value: band",                  "-45",            12.0f, 14, D::text},
        {"fader value: band",                  "15",             12.0f, 14, D::text},
    };
    // clang-format on

    return table;
}
} // namespace FixedTexts
