#include <gtest/gtest.h>

#include "link/DatagramScreen.h"

#include <string>

namespace
{
TEST (DatagramScreen, OnlyMessagesWithAPlainAsciiAddressReachTheDecoder)
{
    using namespace std::string_literals;

    const struct
    {
        const char* name;
        std::string datagram;
        bool passes;
    } cases[] = {
        {"device reply", "/juce/rotaryknob\0\0\0\0,ii\0\0\0\0O\0\0\0K"s, true},
        {"any other address", "/a\0\0"s, true},
        {"address cut short in UTF-8", "/juce/r\xF4\0,ii\0"s, false},
        {"address with a valid non-ASCII letter", "/j\xC3\xA9\0,\0\0\0"s, false},
        {"address with a control character", "/a\tb\0,\0\0\0"s, false},
        {"address with no end", "/juce/rotaryknob"s, false},
        {"bundle", "#bundle\0\0\0\0\0\0\0\0\1"s, false},
        {"no address", ",ii\0\0\0\0\0"s, false},
        {"three bytes", "/a\0"s, false},
        {"empty", ""s, false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (DatagramScreen::passes (c.datagram.data(), c.datagram.size()), c.passes) << c.name;

    EXPECT_FALSE (DatagramScreen::passes (nullptr, 8));
}

TEST (DatagramScreen, TextsMustBeValidUtf8)
{
    EXPECT_TRUE (DatagramScreen::isValidText ("1000203"));
    EXPECT_TRUE (DatagramScreen::isValidText (juce::String::fromUTF8 ("Salle \xC3\xA9t\xC3\xA9")));
    EXPECT_TRUE (DatagramScreen::isValidText ({}));

    // Built from raw bytes, as the decoder builds them from a datagram.
    juce::MemoryOutputStream cut;
    cut << "1000";
    cut.writeByte ((char)0xF4);
    cut.writeByte (0);
    EXPECT_FALSE (DatagramScreen::isValidText (juce::CharPointer_UTF8 (static_cast<const char*> (cut.getData()))));
}
} // namespace
