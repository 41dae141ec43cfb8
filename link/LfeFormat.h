#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What one LFE FORMAT choice means: the system mode, the output
// configuration sent as F,O, which output bands are in use (bands 1 to 4)
// and which crossover labels the user may edit. A label is editable exactly
// where the mode has that crossover, so the response page shows its marker
// and Apply CrossOver sends it.
struct LfeFormat
{
    unsigned char mode;
    int outputCode;
    bool bandInUse[4];
    bool freqEditable[3];

    // The F,O code that reply R,F pushes back for this mode: the code sent
    // for MAIN and the SUB splits, 0 for 2-WAY and 3-WAY.
    int pushedBackCode;

    // The LFE FORMAT of combo id 1 to 5; nullptr for any other id.
    static const LfeFormat* forId (int id);

    // The LFE FORMAT that sets system mode `mode`; nullptr for a mode no
    // choice sets (5 among them).
    static const LfeFormat* forMode (int mode);

    // R,K: the LFE FORMAT id for an output-configuration code the device
    // reports (register word 9 minus 48); nothing for codes it does not know.
    static std::optional<int> idForOutputCode (int outputCode);

    // R,F: the F,O code pushed back for system mode `mode`; 0 for a mode no
    // choice sets.
    static int pushedBackCodeForMode (int mode);
};
