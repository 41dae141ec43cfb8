#include "link/RegisterCache.h"

#include "link/ReplyTables.h"

#include <cmath>
#include <cstdio>
#include <cstring>

std::optional<RegisterCache> RegisterCache::fromBytes (const void* data, size_t size)
{
    if (data == nullptr || size < (size_t)wordCount * 4)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);
    const auto word = [bytes] (int i) { return (juce::int32)juce::ByteOrder::littleEndianInt (bytes + 4 * i); };

    RegisterCache reg;

    const auto gainBits = (juce::uint32)word (3);
    float gain = 0.0f;
    std::memcpy (&gain, &gainBits, sizeof (gain));

    const auto gainDb = 20.0f * std::log10 (gain);

    if (std::isfinite (gainDb))
        reg.masterGainDb = gainDb;

    // Word 9 is read as int and the subtraction done in 64 bits, so a
    // garbage word cannot overflow.
    const auto outputCode = (juce::int64)word (9) - 48;

    if (outputCode >= 0 && outputCode <= 15)
        reg.crossoverModeId = ReplyTables::crossoverModeId ((int)outputCode);

    reg.micGain = (float)word (10);

    const auto mutes = word (12);

    for (int k = 0; k < 4; ++k)
        reg.bandMutes[(size_t)k] = ((mutes >> k) & 1) != 0;

    return reg;
}

std::optional<RegisterCache> RegisterCache::read (const juce::String& path)
{
    auto* f = std::fopen (path.toRawUTF8(), "rb");

    if (f == nullptr)
        return std::nullopt;

    char words[wordCount * 4];
    const auto got = std::fread (words, 1, sizeof (words), f);
    std::fclose (f);

    return fromBytes (words, got);
}
