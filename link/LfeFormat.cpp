#include "link/LfeFormat.h"

namespace
{
// By combo id, from 1. "3-WAY" is mode 6, not 5.
const LfeFormat formats[] = {
    {1, 0, {false, true, false, false}, {false, false, false}, 0}, // MAIN
    {2, 12, {true, true, false, false}, {true, false, false}, 12}, // MAIN+1 SUB
    {3, 4, {true, true, false, false}, {true, false, false}, 4},   // MAIN+2 SUB
    {4, 1, {false, true, true, false}, {true, true, false}, 0},    // 2-WAY
    {6, 5, {true, true, true, false}, {true, true, false}, 0},     // 3-WAY
};

// Output codes the device may report that no choice sends: other three-band
// splits, each read as the choice of this id.
const struct
{
    int outputCode;
    int id;
} reportedOnly[] = {{3, 5}, {7, 5}, {13, 5}, {15, 5}};
} // namespace

const LfeFormat* LfeFormat::forId (int id)
{
    return id >= 1 && id <= (int)std::size (formats) ? &formats[id - 1] : nullptr;
}

const LfeFormat* LfeFormat::forMode (int mode)
{
    for (const auto& f : formats)
        if (f.mode == mode)
            return &f;

    return nullptr;
}

std::optional<int> LfeFormat::idForOutputCode (int outputCode)
{
    for (int id = 1; id <= (int)std::size (formats); ++id)
        if (formats[id - 1].outputCode == outputCode)
            return id;

    for (const auto& r : reportedOnly)
        if (r.outputCode == outputCode)
            return r.id;

    return std::nullopt;
}

int LfeFormat::pushedBackCodeForMode (int mode)
{
    const auto* format = forMode (mode);
    return format != nullptr ? format->pushedBackCode : 0;
}
