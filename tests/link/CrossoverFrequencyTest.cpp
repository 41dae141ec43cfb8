/*
 * Checks that crossover text is read as its leading whole number: leading spaces are skipped,
 * anything after the digits is ignored, text with no leading digits gives 0, and values beyond
 * int's range are held at int's limits.
 */
#include <gtest/gtest.h>

#include "link/CrossoverFrequency.h"

#include <limits>

TEST (CrossoverFrequencyFromText, TakesTheLeadingWholeNumber)
{
    const struct
    {
        const char* text;
        int hz;
    } cases[] = {
        {"50", 50},
        {"1200", 1200},
        {"  75 Hz", 75},
        {"12abc", 12},
        {"80.9", 80},
        {"-20", -20},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"Hz 100", 0},
        {"2147483647", std::numeric_limits<int>::max()},
        {"99999999999999999999", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-99999999999999999999", std::numeric_limits<int>::min()},
    };

    for (const auto& c : cases)
        EXPECT_EQ (crossoverFrequencyFromText (c.text), c.hz) << '"' << c.text << '"';
}
