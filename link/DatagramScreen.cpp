#include "link/DatagramScreen.h"

#include <cstring>

namespace DatagramScreen
{
bool passes (const void* data, size_t size)
{
    if (data == nullptr || size < 4)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (bytes[0] != '/')
        return false;

    for (size_t i = 1; i < size; ++i)
    {
        if (bytes[i] == 0)
            return true;

        if (bytes[i] < 0x20 || bytes[i] > 0x7e)
            return false;
    }

    return false; // no end to the address
}

bool isValidText (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    return juce::CharPointer_UTF8::isValidString (raw, (int)std::strlen (raw));
}
} // namespace DatagramScreen
