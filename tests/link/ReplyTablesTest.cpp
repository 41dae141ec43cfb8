/*
 * Pins the reply lookup tables: the sample-clock label for each clock source and rate code, the
 * rate text for OT codes, the combo id chosen for a clock source and rate, and float-to-int
 * truncation. Each table case gives the expected result or, through nullptr or has_value, that no
 * result may be given.
 */
#include <gtest/gtest.h>

#include "link/ReplyTables.h"

#include <climits>
#include <cmath>

namespace
{
TEST (SampleClockText, EachSourceHasItsOwnCodesAndNotSupportForTheRest)
{
    const struct
    {
        int source, code;
        const char* text; // nullptr: the label is left alone
    } cases[] = {
        {1, 1, "48k Hz"},      {1, 2, "96k Hz"},   {1, 3, "192k Hz"}, {1, 4, "44.1k Hz"}, {1, 0, "Not Support"},
        {1, 5, "Not Support"}, {2, 1, "44.1k Hz"}, {2, 2, "48k Hz"},  {2, 5, "96k Hz"},   {2, 7, "192k Hz"},
        {2, 3, "Not Support"}, {3, 0, "44.1k Hz"}, {3, 1, "48k Hz"},  {3, 2, "96k Hz"},   {3, 3, "192k Hz"},
        {3, 4, "Not Support"}, {4, 1, nullptr},    {0, 1, nullptr},   {-1, 1, nullptr},
    };

    for (const auto& c : cases)
    {
        // Sources 1 to 3 each map rates to their own codes, and an unknown code gives "Not
        // Support"; a source outside 1 to 3 gives no text at all, so the label keeps what it
        // shows.
        const auto text = ReplyTables::sampleClockText (c.source, c.code);

        if (c.text == nullptr)
            EXPECT_FALSE (text.has_value()) << c.source << "/" << c.code;
        else
            EXPECT_EQ (text.value_or ("-"), c.text) << c.source << "/" << c.code;
    }
}

TEST (SampleClockText, RateCodesOfOTAndTheClockSourceChoice)
{
    EXPECT_EQ (ReplyTables::rateText (1).value_or (""), "48k");
    EXPECT_EQ (ReplyTables::rateText (2).value_or (""), "96k");
    EXPECT_EQ (ReplyTables::rateText (3).value_or (""), "192k");
    EXPECT_EQ (ReplyTables::rateText (4).value_or (""), "44.1k");
    EXPECT_FALSE (ReplyTables::rateText (0).has_value());
    EXPECT_FALSE (ReplyTables::rateText (5).has_value());

    // Source 1 returns the rate code unchanged, sources 2 and 3 give the fixed ids 5 and 6, and
    // source 4 gives none.
    EXPECT_EQ (ReplyTables::clockSourceComboId (1, 3).value_or (-1), 3); // the rate code itself
    EXPECT_EQ (ReplyTables::clockSourceComboId (2, 3).value_or (-1), 5);
    EXPECT_EQ (ReplyTables::clockSourceComboId (3, 3).value_or (-1), 6);
    EXPECT_FALSE (ReplyTables::clockSourceComboId (4, 3).has_value());
}

TEST (TruncateToInt, TowardZeroAndDefinedForEveryFloat)
{
    const struct
    {
        float value;
        int expected;
    } cases[] = {
        {1234.9f, 1234},     {-1234.9f, -1234},   {0.99f, 0},           {-0.99f, 0},         {1.0e20f, INT_MAX},
        {-1.0e20f, INT_MIN}, {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}, {std::nanf (""), 0},
    };

    for (const auto& c : cases)
        EXPECT_EQ (ReplyTables::truncateToInt (c.value), c.expected) << c.value;
}
} // namespace
