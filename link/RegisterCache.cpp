/*
 * Decodes the register cache into the values the receiver restores: master gain in dB from word 3,
 * the LFE FORMAT id from word 9, mic gain from word 10, and four band mutes from the low bits of
 * word 12. read loads the file, then fromBytes checks its size and decodes it.
 */
#include "link/RegisterCache.h"

#include "link/CacheFiles.h"
#include "link/CacheWords.h"
#include "link/LfeFormat.h"

#include <cmath>

std::optional<RegisterCache> RegisterCache::fromBytes (const void* data, size_t size)
{
    if (data == nullptr || size < CacheFiles::regWords * 4)
        return std::nullopt;

    const auto word = [data] (std::size_t i) { return CacheWords::at (data, i); };

    RegisterCache reg;

    const auto gain = CacheWords::floatAt (data, 3);
    // A gain of 0 gives -infinity and a negative or NaN gain gives NaN; either leaves masterGainDb
    // empty.
    const auto gainDb = 20.0f * std::log10 (gain);

    if (std::isfinite (gainDb))
        reg.masterGainDb = gainDb;

    // Word 9 is read as int and the subtraction done in 64 bits, so a
    // garbage word cannot overflow.
    const auto outputCode = (juce::int64)word (9) - 48;

    if (outputCode >= 0 && outputCode <= 15)
        reg.crossoverModeId = LfeFormat::idForOutputCode ((int)outputCode);

    reg.micGain = (float)word (10);

    const auto mutes = word (12);

    for (int k = 0; k < 4; ++k)
        reg.bandMutes[(size_t)k] = ((mutes >> k) & 1) != 0;

    return reg;
}

std::optional<RegisterCache> RegisterCache::read (const juce::String& path)
{
    const auto bytes = CacheWords::readBytes (path, CacheFiles::regWords * 4);

    if (! bytes.has_value())
        return std::nullopt;

    return fromBytes (bytes->getData(), bytes->getSize());
}
