/*
 * Checks XmlNumbers::real on strings: leading blanks are skipped, reading stops at the first
 * character that cannot continue the number, and text with no number gives 0. Exponents too large
 * for an int still give what they mean: infinity with the mantissa's sign, or 0 for a huge
 * negative exponent or a zero mantissa.
 */
#include "files/XmlNumbers.h"

#include <gtest/gtest.h>

#include <limits>

TEST (XmlNumbers, ReadsAsTheFrameworkDoesAndHugeExponentsAsWhatTheyMean)
{
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* text;
        double value;
    };

    const Case cases[] = {
        {"12.5", 12.5},
        {"  -7", -7.0},
        {"1.5e3", 1500.0},
        {"2E-2", 0.02},
        {"190.0abc", 190.0},
        {"abc", 0.0},
        {"", 0.0},
        {"1.2.3e99999999999", 1.2}, // the framework stops at the second point
        {"1e00000000000000000000002", 100.0},
        // Exponents the framework's int cannot hold.
        {"1e3080000000000000000000", inf},
        {"-4.5e99999999999", -inf},
        {"1e-99999999999", 0.0},
        {"0e99999999999", 0.0},
        {"-0.000e99999999999", 0.0},
    };

    // Compared with exact equality, so 0.02 must match the double the literal 0.02 gives, and
    // infinities must match in sign.
    for (const auto& c : cases)
        EXPECT_EQ (XmlNumbers::real (juce::String (c.text)), c.value) << c.text;
}
