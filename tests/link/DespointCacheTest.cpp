/*
 * Tests the parsing of a despoint cache block. The block is a 12-byte header (point count, From,
 * To), then every point's x value, then every point's y value. The first and last points give only
 * the start and end y. Each point between them gives a 12-pixel handle around it. Missing or
 * non-finite values are left out, and huge ones are held in range.
 */
#include <gtest/gtest.h>

#include "link/DespointCache.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/TempMusicFolder.h"

#include <climits>
#include <cmath>
#include <vector>

namespace
{
std::optional<DespointCache> parse (const juce::MemoryBlock& b)
{
    return DespointCache::fromBytes (b.getData(), b.getSize());
}

// A block with n points whose x values are 10 + i and y values 100 + i,
// cut to the first `present` values.
juce::MemoryBlock numberedBlock (int n, size_t present)
{
    // Values are appended one by one, so a block can stop anywhere. For n = 2 and present = 3, the
    // values are x 10, 11, then y 100.
    auto b = CacheBlocks::despoint (n, 13.0f, 688.0f, {});
    for (size_t i = 0; i < present; ++i)
        CacheBlocks::appendFloat (b, i < (size_t)n ? 10.0f + (float)i : 100.0f + (float)(i - (size_t)n));
    return b;
}

TEST (DespointCache, FullBlockGivesEndsMarkersAndTheHandlesBetween)
{
    const auto cache = parse (CacheBlocks::despoint (4, 13.0f, 688.0f, {5, 300, 500.7f, 688, 112, 100, 120.9f, 90}));

    ASSERT_TRUE (cache.has_value());
    EXPECT_EQ (cache->declaredPoints, 4);
    EXPECT_EQ (cache->from.value_or (0), 13.0f);
    EXPECT_EQ (cache->to.value_or (0), 688.0f);
    EXPECT_EQ (cache->startY.value_or (0), 112);
    EXPECT_EQ (cache->endY.value_or (0), 90);
    ASSERT_EQ (cache->handleBounds.size(), 2u);
    // Each handle's corner is its point less 6 on both axes, so (300, 100) gives (294, 94).
    EXPECT_EQ (cache->handleBounds[0], juce::Rectangle<int> (294, 94, 12, 12));
    EXPECT_EQ (cache->handleBounds[1], juce::Rectangle<int> (494, 114, 12, 12)); // (int) (500.7 - 6), (int) (120.9 - 6)
}

TEST (DespointCache, DeclaredCountAgainstValuesPresent)
{
    const struct
    {
        const char* name;
        int n;
        size_t present;
        std::optional<int> startY, endY;
        size_t handles;
    } cases[] = {
        {"two points: ends only", 2, 4, 100, 101, 0},
        {"64 points, complete", 64, 128, 100, 163, 62},
        {"100 declared, all there: 62 handles", 100, 200, 100, 199, 62},
        {"100 declared, 130 values", 100, 130, 100, std::nullopt, 29},
        {"10 declared, 12 values", 10, 12, 100, std::nullopt, 1},
        {"10 declared, 10 values: no y at all", 10, 10, std::nullopt, std::nullopt, 0},
        {"huge n, few values", INT_MAX, 16, std::nullopt, std::nullopt, 0},
        {"one point", 1, 2, 100, 100, 0},
    };

    // Only points between the ends that have both x and y give handles, and never more than 62.
    // With 100 declared points and 130 values, y exists for points 0 to 29. Points 1 to 29
    // therefore give 29 handles, and there is no end y.
    for (const auto& c : cases)
    {
        const auto cache = parse (numberedBlock (c.n, c.present));
        ASSERT_TRUE (cache.has_value()) << c.name;
        EXPECT_EQ (cache->startY, c.startY) << c.name;
        EXPECT_EQ (cache->endY, c.endY) << c.name;
        ASSERT_EQ (cache->handleBounds.size(), c.handles) << c.name;

        // Handle i belongs to point i + 1, at (10 + i + 1, 100 + i + 1).
        for (size_t i = 0; i < c.handles; ++i)
            EXPECT_EQ (cache->handleBounds[i], juce::Rectangle<int> (10 + (int)i + 1 - 6, 100 + (int)i + 1 - 6, 12, 12))
                << c.name << " handle " << i;
    }
}

TEST (DespointCache, NoPointsOrNoHeader)
{
    // A count of zero or below still parses, but gives no y and no handles.
    for (int n : {0, -1, INT_MIN})
    {
        const auto cache = parse (CacheBlocks::despoint (n, 20.0f, 30.0f, {1, 2, 3}));
        ASSERT_TRUE (cache.has_value()) << n;
        EXPECT_FALSE (cache->startY.has_value());
        EXPECT_TRUE (cache->handleBounds.empty());
    }

    const auto header = CacheBlocks::despoint (2, 13.0f, 688.0f, {});
    // Eleven bytes are one short of the header, so the block is refused.
    EXPECT_FALSE (DespointCache::fromBytes (header.getData(), 11).has_value());
    EXPECT_FALSE (DespointCache::fromBytes (nullptr, 0).has_value());
}

TEST (DespointCache, ValuesThatAreNoPixelsAreLeftOutOrKeptInRange)
{
    const auto nan = std::nanf ("");
    const auto cache =
        parse (CacheBlocks::despoint (5, nan, INFINITY, {5, nan, 1.0e30f, 300, 688, 112, 100, -1.0e30f, nan, nan}));

    ASSERT_TRUE (cache.has_value());
    EXPECT_FALSE (cache->from.has_value());
    EXPECT_FALSE (cache->to.has_value());
    EXPECT_EQ (cache->startY.value_or (0), 112);
    EXPECT_FALSE (cache->endY.has_value());
    ASSERT_EQ (cache->handleBounds.size(), 1u); // point 1 has no x, point 3 no y
    // Point 2's 1.0e30 and -1.0e30 come out as 1000000 and -1000000.
    EXPECT_EQ (cache->handleBounds[0], juce::Rectangle<int> (1000000, -1000000, 12, 12));
}

TEST (DespointCache, ReadsTheFile)
{
    TempMusicFolder music;
    const auto path = music.file ("despoint").getFullPathName();
    EXPECT_FALSE (DespointCache::read (path).has_value());

    // Shorter than n, From and To (empty, say): no points.
    for (const int size : {0, 11})
    {
        {
            // A JUCE FileOutputStream writes at the end of an existing file, so it is set back to
            // the start and truncated. The inner scope closes the stream before the read.
            juce::FileOutputStream out (music.file ("despoint"));
            out.setPosition (0);
            out.truncate();
            out.write (CacheBlocks::despoint (3, 13.0f, 688.0f, {}).getData(), (size_t)size);
        }

        const auto cache = DespointCache::read (path);
        // Unlike fromBytes, read gives an empty cache for a file too short for its header.
        ASSERT_TRUE (cache.has_value()) << size;
        EXPECT_EQ (cache->declaredPoints, 0);
        EXPECT_TRUE (cache->handleBounds.empty());
    }

    const auto block = CacheBlocks::despoint (3, 13.0f, 688.0f, {5, 300, 688, 112, 50, 112});
    music.file ("despoint").replaceWithData (block.getData(), block.getSize());

    const auto cache = DespointCache::read (path);
    ASSERT_TRUE (cache.has_value());
    ASSERT_EQ (cache->handleBounds.size(), 1u);
    // Point 1, at (300, 50), is the only point between the ends.
    EXPECT_EQ (cache->handleBounds[0], juce::Rectangle<int> (294, 44, 12, 12));
}
} // namespace
