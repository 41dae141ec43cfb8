/*
 * Feeds hand-built OSC datagrams for "/juce/rotaryknob" to ReplyDecoder and compares a text
 * rendering of the decoded arguments with each case's expectation. The helpers write big-endian
 * words, NUL-terminated strings padded to four bytes, and the address-plus-type-tags header, so
 * each case states only its tags and body. Well-formed int, float, string and blob arguments must
 * decode, and text that is not UTF-8 becomes empty while the rest of the message stays. Bad
 * padding, unknown tags, short or surplus data, bundles, other addresses and empty input must all
 * be refused.
 */
#include <gtest/gtest.h>

#include "link/ReplyDecoder.h"

#include <cmath>
#include <string>

namespace
{
using namespace std::string_literals;

// A string with its NUL, padded with zeros to a whole number of words.
std::string padded (std::string s)
{
    // The NUL is always added, so a string whose length is already a multiple of four still gains
    // a whole word: "abcd" becomes 8 bytes, while "abc" and "" become 4.
    s.push_back ('\0');
    while (s.size() % 4 != 0)
        s.push_back ('\0');
    return s;
}

std::string word (juce::uint32 v)
{
    // Most significant byte first, the byte order OSC uses: 79 becomes 00 00 00 4F.
    return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

std::string floatWord (float f)
{
    // Sends the float's raw IEEE bits as one big-endian word, so -6.5 arrives bit for bit.
    juce::uint32 bits;
    std::memcpy (&bits, &f, 4);
    return word (bits);
}

// The device's address, then the type tags as given (padded) and the body.
std::string datagram (const std::string& tags, const std::string& body)
{
    // The address is padded like any string: its 16 characters plus the NUL become 20 bytes.
    return padded ("/juce/rotaryknob") + padded (tags) + body;
}

// The decoded arguments as text: "i79 f-6.5 s'x' b0107", or "refused".
std::string describe (const std::string& bytes)
{
    // An empty optional from decode becomes "refused", which is what every malformed case expects.
    const auto m = ReplyDecoder::decode (bytes.data(), bytes.size());

    if (! m.has_value())
        return "refused";

    // A message decoded with another address renders as "wrong address", so it can never match an
    // expected argument list.
    if (m->getAddressPattern().toString() != "/juce/rotaryknob")
        return "wrong address";

    juce::StringArray out;

    for (const auto& a : *m)
    {
        if (a.isInt32())
            out.add ("i" + juce::String (a.getInt32()));
        else if (a.isFloat32())
            out.add ("f" + juce::String (a.getFloat32()));
        else if (a.isString())
            out.add ("s'" + a.getString() + "'");
        else if (a.isBlob())
            out.add ("b" + juce::String::toHexString (a.getBlob().getData(), (int)a.getBlob().getSize(), 0));
        else
            out.add ("?");
    }

    // A message with no arguments joins to an empty string, which the "no arguments" case expects.
    return out.joinIntoString (" ").toStdString();
}

TEST (ReplyDecoder, ReadsWhatTheDeviceSendsAndRefusesAnythingMalformed)
{
    // Two ints holding the letters' character codes, which the heartbeat case expects back as i79
    // i75.
    const auto ok = word ('O') + word ('K');
    // A blob of size 4: its size word, then four bytes, needing no padding.
    const auto marker = word (4) + "\x55\0\0\0"s;

    const struct
    {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        // Well formed.
        {"heartbeat answer", datagram (",ii", ok), "i79 i75"},
        {"every type", datagram (",iifsb", word ('G') + word ('N') + floatWord (-6.5f) + padded ("127.0.0.1") + marker),
         "i71 i78 f-6.5 s'127.0.0.1' b55000000"},
        {"no arguments", datagram (",", ""), ""},
        {"negative int", datagram (",i", word (0xfffffffe)), "i-2"},
        {"blob of one byte, padded", datagram (",b", word (1) + "\x07\0\0\0"s), "b07"},
        {"blob of a whole word, no padding", datagram (",b", word (4) + "\1\2\3\4"s), "b01020304"},
        {"string of three bytes", datagram (",s", padded ("abc")), "s'abc'"},
        {"string of four bytes", datagram (",s", padded ("abcd")), "s'abcd'"},
        {"empty string", datagram (",s", padded ("")), "s''"},
        {"UTF-8 text", datagram (",s", padded ("Salle \xC3\xA9t\xC3\xA9")), "s'Salle \xC3\xA9t\xC3\xA9'"},
        {"a float that is no number passes", datagram (",f", word (0x7fc00000)), "fnan"},

        // Texts that are not UTF-8 read as empty; the rest of the message stays.
        {"text cut short", datagram (",iis", word ('V') + word ('R') + padded ("1000203\xF4")), "i86 i82 s''"},
        {"stray continuation byte", datagram (",s", padded ("a\x80z")), "s''"},
        {"overlong form", datagram (",s", padded ("\xC0\xAE")), "s''"},
        {"surrogate", datagram (",s", padded ("\xED\xA0\x80")), "s''"},
        {"above U+10FFFF", datagram (",s", padded ("\xF4\x90\x80\x80")), "s''"},

        // Malformed.
        {"address alone", padded ("/juce/rotaryknob"), "refused"},
        {"type tags without a comma", padded ("/juce/rotaryknob") + padded ("ii") + ok, "refused"},
        {"type tags with no end", padded ("/juce/rotaryknob") + ",iii", "refused"},
        {"type tags padded with other bytes", padded ("/juce/rotaryknob") + ",ii\0"s + "x\0\0\0"s + ok, "refused"},
        {"type tags padding cut short", padded ("/juce/rotaryknob") + ",ii\0"s, "refused"},
        {"unknown type tag", datagram (",iT", ok), "refused"},
        {"colour (the device sends none)", datagram (",ir", word ('O') + word (0)), "refused"},
        {"time tag", datagram (",t", word (0) + word (1)), "refused"},
        {"more type tags than arguments", datagram (",iii", ok), "refused"},
        {"int cut short", datagram (",ii", word ('O') + "\0\0"s), "refused"},
        {"float cut short", datagram (",f", "\0\0\0"s), "refused"},
        {"string with no end", datagram (",s", "abcd"), "refused"},
        {"string padded with other bytes", datagram (",s", "ab\0x"s), "refused"},
        {"string padding cut short", datagram (",s", "abcd\0"s), "refused"},
        {"blob size cut short", datagram (",b", "\0\0"s), "refused"},
        {"blob of size 0", datagram (",b", word (0)), "refused"},
        {"blob of negative size, a whole word after it", datagram (",b", word (0xffffffff) + "\1\2\3\4"s), "refused"},
        {"blob of the most negative size", datagram (",b", word (0x80000000) + "\1\2\3\4"s), "refused"},
        {"blob larger than the datagram", datagram (",b", word (100) + "\1\2\3\4"s), "refused"},
        {"blob padding missing", datagram (",b", word (5) + "\1\2\3\4\5"s), "refused"},
        {"blob padded with other bytes", datagram (",b", word (1) + "\7\0\0\1"s), "refused"},
        {"a word after the last argument", datagram (",ii", ok + word (0)), "refused"},
        {"a byte after the last argument", datagram (",ii", ok + "\0"s), "refused"},
        {"bundle", padded ("#bundle") + word (0) + word (1) + word (28) + datagram (",ii", ok), "refused"},
        {"other address", padded ("/juce/rotaryknoX") + padded (",ii") + ok, "refused"},
        {"empty", "", "refused"},
    };

    // Each case's name is streamed on failure so the failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ (describe (c.bytes), c.expected) << c.name;

    // A null pointer with a nonzero length must be refused rather than read.
    EXPECT_FALSE (ReplyDecoder::decode (nullptr, 40).has_value());
}
} // namespace
