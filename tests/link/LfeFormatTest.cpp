#include <gtest/gtest.h>

#include "link/LfeFormat.h"

#include <array>

TEST (LfeFormat, TableById)
{
    struct Row
    {
        int id;
        int mode;
        int outputCode;
        std::array<bool, 4> bands;
        std::array<bool, 3> editable;
    };

    const Row rows[] = {
        {1, 1, 0, {false, true, false, false}, {false, false, false}},
        {2, 2, 12, {true, true, false, false}, {true, false, false}},
        {3, 3, 4, {true, true, false, false}, {true, false, false}},
        {4, 4, 1, {false, true, true, false}, {true, true, false}},
        {5, 6, 5, {true, true, true, false}, {true, true, false}},
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        const auto* f = LfeFormat::forId (r.id);
        ASSERT_NE (f, nullptr);
        EXPECT_EQ (f->mode, r.mode);
        EXPECT_EQ (f->outputCode, r.outputCode);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (f->bandInUse[i], r.bands[(size_t)i]) << "band " << i + 1;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (f->freqEditable[i], r.editable[(size_t)i]) << "freq" << i + 1 << "Label";
    }

    for (int id : {0, -1, 6, 9, 1000})
        EXPECT_EQ (LfeFormat::forId (id), nullptr) << id;
}

TEST (LfeFormat, OutputConfigurationCodesToCrossoverModesAndBack)
{
    const struct
    {
        int code, id;
    } known[] = {{0, 1}, {1, 4}, {3, 5}, {4, 3}, {5, 5}, {7, 5}, {12, 2}, {13, 5}, {15, 5}};

    for (const auto& k : known)
        EXPECT_EQ (LfeFormat::idForOutputCode (k.code).value_or (-1), k.id) << k.code;

    for (auto unknown : {-48, -1, 2, 6, 8, 11, 14, 16, 1000})
        EXPECT_FALSE (LfeFormat::idForOutputCode (unknown).has_value()) << unknown;

    // R,F: MAIN 0, MAIN+1 SUB 12, MAIN+2 SUB 4, and 0 for 2-WAY and 3-WAY too.
    const int modes[][2] = {{1, 0}, {2, 12}, {3, 4}, {4, 0}, {6, 0}, {0, 0}, {5, 0}};

    for (const auto& m : modes)
        EXPECT_EQ (LfeFormat::pushedBackCodeForMode (m[0]), m[1]) << "mode " << m[0];
}

// Apply CrossOver finds the format by the system mode; 3-WAY sets mode 6,
// and no choice sets 5.
TEST (LfeFormat, ByModeFindsTheChoiceThatSetsIt)
{
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ (LfeFormat::forMode (LfeFormat::forId (id)->mode), LfeFormat::forId (id)) << id;

    for (int mode : {0, 5, 7, -1, 255})
        EXPECT_EQ (LfeFormat::forMode (mode), nullptr) << mode;
}
