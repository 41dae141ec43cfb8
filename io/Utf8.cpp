/*
 * Decodes one UTF-8 sequence at a time, rejecting any sequence that is not the shortest form of a
 * Unicode scalar value. isValid walks the text sequence by sequence with it.
 */
#include "io/Utf8.h"

namespace Utf8
{
// `at` must lie below text.size().
std::pair<juce::uint32, std::size_t> decode (std::string_view text, std::size_t at)
{
    const auto lead = (unsigned char)text[at];

    if (lead < 0x80)
        return {lead, 1};

    // Continuation bytes (0x80–0xbf) and leads from 0xf8 up give length 0.
    const std::size_t length = lead >= 0xf8 ? 0 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;

    if (length == 0 || at + length > text.size())
        return {0, 0};

    // Keeps the lead's payload bits; length 2 masks with 0x1f, 3 with 0x0f, 4 with 0x07.
    juce::uint32 c = lead & (0x7fu >> length);

    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = (unsigned char)text[at + i];

        if ((next & 0xc0) != 0x80)
            return {0, 0};

        c = (c << 6) | (next & 0x3fu);
    }

    // The least code point each length may carry.
    constexpr juce::uint32 least[] = {0, 0, 0x80, 0x800, 0x10000};

    // C0 80 decodes to 0, below 0x80, so it is rejected as overlong.
    if (c < least[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return {0, 0};

    return {c, length};
}

bool isValid (std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const auto length = decode (text, at).second;

        if (length == 0)
            return false;

        at += length;
    }

    return true;
}
} // namespace Utf8
