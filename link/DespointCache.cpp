#include "link/DespointCache.h"

#include "link/CacheFiles.h"
#include "link/CacheWords.h"

#include <cmath>

namespace
{
// Far beyond any editor, yet small enough that a handle's right edge or a
// distance between two points never overflows an int.
constexpr float pixelLimit = 1.0e6f;

std::optional<float> finite (float v)
{
    return std::isfinite (v) ? std::optional<float> (v) : std::nullopt;
}

// (int) v for the pixel values of the file, kept within the pixel limit.
std::optional<int> pixel (std::optional<float> v)
{
    if (! v.has_value() || ! std::isfinite (*v))
        return std::nullopt;

    return (int)juce::jlimit (-pixelLimit, pixelLimit, *v);
}
} // namespace

std::optional<DespointCache> DespointCache::fromBytes (const void* data, size_t size)
{
    if (data == nullptr || size < (size_t)headerSize)
        return std::nullopt;

    DespointCache cache;
    cache.declaredPoints = CacheWords::at (data, 0);
    cache.from = finite (CacheWords::floatAt (data, 1));
    cache.to = finite (CacheWords::floatAt (data, 2));

    if (cache.declaredPoints <= 0)
        return cache;

    // Value b[i] of the block, when the file really holds it.
    const auto present = (size - headerSize) / 4;
    const auto value = [&] (size_t i) -> std::optional<float>
    {
        if (i >= present)
            return std::nullopt;
        return CacheWords::floatAt (data, headerSize / 4 + i);
    };

    const auto n = (size_t)cache.declaredPoints;
    cache.startY = pixel (value (n));
    cache.endY = pixel (value (2 * n - 1));

    // The points between the ends: x at b[i], y at b[n + i].
    for (size_t i = 1; i + 1 < n && (int)cache.handleBounds.size() < maxHandles; ++i)
    {
        const auto x = value (i);
        const auto y = value (n + i);

        if (! y.has_value())
            break; // the y values come last: none of the later points is there either

        const auto left = pixel (x.has_value() ? std::optional<float> (*x - 6.0f) : std::nullopt);
        const auto top = pixel (*y - 6.0f);

        if (left.has_value() && top.has_value())
            cache.handleBounds.emplace_back (*left, *top, 12, 12);
    }

    return cache;
}

std::optional<DespointCache> DespointCache::read (const juce::String& path)
{
    // A whole point block of 64 points is the file's ceiling. A larger file
    // is read only this far; whatever lies beyond counts as missing.
    const auto bytes = CacheWords::readBytes (path, CacheFiles::maxBytes (CacheFiles::despointName));

    if (! bytes.has_value())
        return std::nullopt;

    // A file that opens but holds less than n, From and To (the device's
    // empty run, its opening marker closed at once) has no points: the
    // editor is emptied all the same.
    if (auto cache = fromBytes (bytes->getData(), bytes->getSize()))
        return cache;

    return DespointCache{};
}
