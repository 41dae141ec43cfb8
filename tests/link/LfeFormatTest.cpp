#include <gtest/gtest.h>

#include "link/LfeFormat.h"

#include <functional>
#include <set>

namespace
{
// Output bands by their M,T channel: 1 SUBWOOFER, 2 MAIN/WOOFER, 3 TWEETER,
// 4 the leftmost column.
bool uses (const LfeFormat& f, int band)
{
    return f.bandInUse[band - 1];
}

// freqNLabel, N from 1.
bool edits (const LfeFormat& f, int label)
{
    return f.freqEditable[label - 1];
}

// The output-configuration codes the device reports in the register cache
// (word 9 minus 48), and the LFE FORMAT choice each stands for.
const struct
{
    int code, id;
} reportedCodes[] = {{0, 1}, {1, 4}, {3, 5}, {4, 3}, {5, 5}, {7, 5}, {12, 2}, {13, 5}, {15, 5}};
} // namespace

// What every LFE FORMAT choice (combo ids 1 to 5) must keep, whatever its
// own values.
TEST (LfeFormat, EveryChoiceKeepsTheRulesOfTheBandsAndTheDevice)
{
    const struct
    {
        const char* rule;
        std::function<bool (int id, const LfeFormat& f)> holds;
    } rules[] = {
        {"MAIN/WOOFER is always in use, the leftmost column never",
         [] (int, const LfeFormat& f) { return uses (f, 2) && ! uses (f, 4); }},
        {"SUBWOOFER is in use for the SUB splits and 3-WAY, TWEETER for 2-WAY and 3-WAY",
         [] (int id, const LfeFormat& f)
         { return uses (f, 1) == (id == 2 || id == 3 || id == 5) && uses (f, 3) == (id == 4 || id == 5); }},
        {"freq3Label is never editable", [] (int, const LfeFormat& f) { return ! edits (f, 3); }},
        {"freq1Label is editable exactly where a band beside MAIN/WOOFER is in use",
         [] (int, const LfeFormat& f) { return edits (f, 1) == (uses (f, 1) || uses (f, 3)); }},
        {"freq2Label (the green marker) is editable exactly where TWEETER is in use",
         [] (int, const LfeFormat& f) { return edits (f, 2) == uses (f, 3); }},
        {"the system mode is the id, but 3-WAY's is 6 and none is 5",
         [] (int id, const LfeFormat& f) { return f.mode == (id == 5 ? 6 : id); }},
        {"the system mode finds this choice again",
         [] (int, const LfeFormat& f) { return LfeFormat::forMode (f.mode) == &f; }},
        {"the F,O code sent is the one the device reports back for this choice",
         [] (int id, const LfeFormat& f)
         {
             for (const auto& r : reportedCodes)
                 if (r.code == f.outputCode)
                     return r.id == id && LfeFormat::idForOutputCode (f.outputCode) == id;
             return false;
         }},
        {"R,F pushes back the code sent where TWEETER is not in use, else 0", [] (int, const LfeFormat& f)
         { return LfeFormat::pushedBackCodeForMode (f.mode) == (uses (f, 3) ? 0 : f.outputCode); }},
    };

    std::set<int> modes, codes;

    for (int id = 1; id <= 5; ++id)
    {
        const auto* f = LfeFormat::forId (id);
        ASSERT_NE (f, nullptr) << id;
        modes.insert (f->mode);
        codes.insert (f->outputCode);

        for (const auto& r : rules)
            EXPECT_TRUE (r.holds (id, *f)) << "id " << id << ": " << r.rule;
    }

    EXPECT_EQ (modes.size(), 5u) << "two choices set one system mode";
    EXPECT_EQ (codes.size(), 5u) << "two choices send one F,O code";

    for (int id : {0, -1, 6, 9, 1000})
        EXPECT_EQ (LfeFormat::forId (id), nullptr) << id;

    for (int mode : {0, 5, 7, -1, 255})
    {
        EXPECT_EQ (LfeFormat::forMode (mode), nullptr) << mode;
        EXPECT_EQ (LfeFormat::pushedBackCodeForMode (mode), 0) << mode;
    }
}

// R,K: the codes the device reports, also those no choice sends (other
// three-band splits, read as 3-WAY); any other code changes nothing.
TEST (LfeFormat, ReportedOutputCodesReadAsChoices)
{
    for (const auto& r : reportedCodes)
        EXPECT_EQ (LfeFormat::idForOutputCode (r.code).value_or (-1), r.id) << r.code;

    for (auto unknown : {-48, -1, 2, 6, 8, 11, 14, 16, 1000})
        EXPECT_FALSE (LfeFormat::idForOutputCode (unknown).has_value()) << unknown;
}
