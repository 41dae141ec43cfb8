#include "link/DatagramScreen.h"

#include "link/Command.h"

#include <cstring>

namespace DatagramScreen
{
bool passes (const void* data, size_t size)
{
    const auto* address = Command::addressPattern;
    const auto length = std::strlen (address);
    const auto padded = (length / 4 + 1) * 4; // at least one NUL

    if (data == nullptr || size < padded)
        return false;

    const auto* bytes = static_cast<const char*> (data);

    if (std::memcmp (bytes, address, length) != 0)
        return false;

    for (auto i = length; i < padded; ++i)
        if (bytes[i] != 0)
            return false;

    return true;
}

bool isValidUtf8 (const char* data, size_t size)
{
    // The framework's own check lets overlong forms and surrogates through.
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    size_t i = 0;

    while (i < size)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Continuation bytes and the lowest code point of each length.
        int extra = 0;
        juce::uint32 code = 0, lowest = 0;

        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            code = lead & 0x1fu;
            lowest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            code = lead & 0x0fu;
            lowest = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            code = lead & 0x07u;
            lowest = 0x10000;
        }
        else
        {
            return false;
        }

        if (size - i <= (size_t)extra)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + (size_t)k];

            if ((next & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (next & 0x3fu);
        }

        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += (size_t)extra + 1;
    }

    return true;
}

bool isValidText (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    return isValidUtf8 (raw, std::strlen (raw));
}
} // namespace DatagramScreen
