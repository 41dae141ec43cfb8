/*
 * Checks the screen that decides which raw datagrams may reach the OSC decoder. A datagram passes
 * only if its address is exactly "/juce/rotaryknob" followed by its four NUL pad bytes. Patterns
 * that would match that address, bundles, addresses cut short or padded with other bytes, and
 * empty input are all turned away.
 */
#include <gtest/gtest.h>

#include "link/DatagramScreen.h"

#include <string>

namespace
{
TEST (DatagramScreen, OnlyMessagesWithTheDevicesOwnAddressReachTheDecoder)
{
    using namespace std::string_literals;

    // An address of wildcards, which OSC pattern matching would take for
    // ever to compare with the device's: it is turned away, not matched.
    const auto wildcards = "/juce/"s + std::string (89, '*') + ")*nob\0\0\0\0,i\0\0\0\0\0O"s;

    const struct
    {
        const char* name;
        std::string datagram;
        bool passes;
    } cases[] = {
        {"device reply", "/juce/rotaryknob\0\0\0\0,ii\0\0\0\0O\0\0\0K"s, true},
        {"data block", "/juce/rotaryknob\0\0\0\0,b\0\0\0\0\0\4\x55\0\0\0"s, true},
        {"the address alone", "/juce/rotaryknob\0\0\0\0"s, true},
        {"any other address", "/a\0\0,ii\0\0\0\0O\0\0\0K"s, false},
        {"a pattern that matches the address", "/juce/*\0,ii\0\0\0\0O\0\0\0K"s, false},
        {"a pattern as long as the address", "/juce/rotary*nob\0\0\0\0,ii\0\0\0\0O\0\0\0K"s, false},
        {"another address as long", "/juce/rotaryknoX\0\0\0\0,ii\0\0\0\0O\0\0\0K"s, false},
        {"wildcards", wildcards, false},
        {"the address with more after it", "/juce/rotaryknobs\0\0\0,ii\0"s, false},
        {"the address padded with other bytes", "/juce/rotaryknob\0\0\0x,ii\0"s, false},
        {"the address cut short", "/juce/rotaryknob\0\0"s, false},
        {"address cut short in UTF-8", "/j\xAE\xAF\xCC\0\0\0"s, false},
        {"address with no end", "/juce/rotaryknob"s, false},
        {"bundle", "#bundle\0\0\0\0\0\0\0\0\1"s, false},
        {"no address", ",ii\0\0\0\0\0"s, false},
        {"empty", ""s, false},
    };

    // The datagram holds embedded NULs, so its length is checked: 6 bytes for "/juce/", 89 stars,
    // and 17 more bytes make 112.
    ASSERT_EQ (wildcards.size(), 112u);

    for (const auto& c : cases)
        EXPECT_EQ (DatagramScreen::passes (c.datagram.data(), c.datagram.size()), c.passes) << c.name;

    // A null pointer with a nonzero size must be refused.
    EXPECT_FALSE (DatagramScreen::passes (nullptr, 20));
}
} // namespace
