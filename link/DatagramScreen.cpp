/*
 * Screens reply datagrams by their leading address bytes and checks reply text as UTF-8, before
 * anything is decoded.
 */
#include "link/DatagramScreen.h"

#include "io/Utf8.h"
#include "link/Command.h"

#include <cstring>

namespace DatagramScreen
{
bool passes (const void* data, size_t size)
{
    const auto* address = Command::addressPattern;
    const auto length = std::strlen (address);
    // "/juce/rotaryknob" has 16 characters, so padded is 20 and bytes 16 to 19 must all be NUL.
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
    // A null pointer counts as valid only for zero bytes.
    return data != nullptr ? Utf8::isValid ({data, size}) : size == 0;
}
} // namespace DatagramScreen
