/*
 * Turns script text into OSC messages and block bytes, and turns received messages back into text.
 * Numbers are parsed strictly, typed tokens become arguments or little-endian words, a plausible
 * measurement can be synthesised, and incoming messages are printed one line each. The functions
 * keep no state, and SimDevice calls them for every script line and every received message.
 */
#include "tools/simdevice/ScriptLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ScriptLine
{
namespace
{
// A whole token must be a number, so that a typo is reported, not sent.
bool parseInt (const juce::String& text, juce::int64& value)
{
    const auto s = text.toStdString();

    if (s.empty())
        return false;

    const auto hex = text.startsWithIgnoreCase ("0x") || text.startsWithIgnoreCase ("-0x");
    char* end = nullptr;
    errno = 0;
    // Base 16 is used when the text starts with 0x or -0x, and strtoll accepts that prefix. errno
    // catches values out of range and the end check catches trailing characters: "12a" fails,
    // "0x1F" gives 31.
    value = std::strtoll (s.c_str(), &end, hex ? 16 : 10);
    return errno == 0 && end == s.c_str() + s.size();
}

bool parseInt32 (const juce::String& text, juce::int32& value)
{
    juce::int64 v = 0;

    // Up to 0xFFFFFFFF, so that any bit pattern can be written.
    if (! parseInt (text, v) || v < std::numeric_limits<juce::int32>::min() ||
        v > (juce::int64)std::numeric_limits<juce::uint32>::max())
        return false;

    value = (juce::int32) (juce::uint32)v;
    return true;
}

bool parseFloat (const juce::String& text, float& value)
{
    const auto s = text.toStdString();

    if (s.empty())
        return false;

    char* end = nullptr;
    // Accepts anything strtof reads through to the end, such as 1e3 or -3.5.
    value = std::strtof (s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Bytes beyond one datagram's worth cannot be sent as one block anyway.
constexpr juce::int64 maxBlockBytes = 65000;
} // namespace

// For example, reply V,R s:"a b" i:3 gives reply, V,R, s:a b and i:3. A quote is recognised only
// at the very start of a token. A quote that is never closed runs to the end of the line, and
// there are no escapes.
juce::StringArray tokenise (const juce::String& line)
{
    juce::StringArray tokens;
    auto p = line.getCharPointer();

    for (;;)
    {
        while (! p.isEmpty() && p.isWhitespace())
            ++p;

        if (p.isEmpty())
            break;

        juce::String token;

        if (juce::String (p).startsWith ("s:\""))
        {
            p += 3;
            token = "s:";

            while (! p.isEmpty() && *p != '"')
                token += p.getAndAdvance();

            if (! p.isEmpty())
                ++p;
        }
        else
        {
            while (! p.isEmpty() && ! p.isWhitespace())
                token += p.getAndAdvance();
        }

        tokens.add (token);
    }

    return tokens;
}

juce::String parseLetters (const juce::String& text)
{
    // Every comma is removed, so "L,E" and ",LE," both give "LE". Anything that does not leave
    // exactly two characters gives an empty string.
    const auto letters = text.removeCharacters (",");
    return letters.length() == 2 ? letters : juce::String();
}

juce::Result addArgument (const juce::String& token, juce::OSCMessage& message)
{
    // For tokens shorter than two characters this is simply empty; the prefix checks below decide
    // what happens.
    const auto value = token.substring (2);

    if (token.startsWith ("s:"))
    {
        message.addString (value);
        return juce::Result::ok();
    }

    // An s: value is taken as it is, even when empty. i: and f: must parse completely, and any
    // other prefix fails.
    if (token.startsWith ("i:"))
    {
        juce::int32 i = 0;

        if (parseInt32 (value, i))
        {
            message.addInt32 (i);
            return juce::Result::ok();
        }
    }
    else if (token.startsWith ("f:"))
    {
        float f = 0.0f;

        if (parseFloat (value, f))
        {
            message.addFloat32 (f);
            return juce::Result::ok();
        }
    }

    return juce::Result::fail ("bad argument: " + token);
}

void appendInt32 (juce::MemoryBlock& block, juce::int32 value)
{
    // The bytes are little-endian on any host.
    const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32)value);
    block.append (&le, sizeof (le));
}

void appendFloat32 (juce::MemoryBlock& block, float value)
{
    juce::uint32 bits = 0;
    // Copies the float's bit pattern exactly: 1.5 becomes 0x3FC00000, stored as the bytes 00 00 C0
    // 3F.
    std::memcpy (&bits, &value, sizeof (bits));
    appendInt32 (block, (juce::int32)bits);
}

// Each word is checked before any byte is appended, so a failed word leaves the block unchanged.
juce::Result appendBlockWord (const juce::String& token, juce::MemoryBlock& block)
{
    const auto value = token.substring (2);
    const auto bad = juce::Result::fail ("bad block word: " + token);

    if (token.startsWith ("i:"))
    {
        juce::int32 i = 0;

        if (! parseInt32 (value, i))
            return bad;

        appendInt32 (block, i);
    }
    else if (token.startsWith ("f:"))
    {
        float f = 0.0f;

        if (! parseFloat (value, f))
            return bad;

        appendFloat32 (block, f);
    }
    else if (token.startsWith ("x:"))
    {
        if (value.length() % 2 != 0 || ! value.containsOnly ("0123456789abcdefABCDEF"))
            return bad;

        for (int i = 0; i < value.length(); i += 2)
        {
            // Each pair of digits becomes one byte: "AABB" gives 0xAA and then 0xBB.
            const auto byte = (juce::uint8)value.substring (i, i + 2).getHexValue32();
            block.append (&byte, 1);
        }
    }
    else if (token.startsWith ("z:") || token.startsWith ("r:"))
    {
        juce::int64 n = 0;

        // N may be from 0 to 65000, and z:0 adds nothing.
        if (! parseInt (value, n) || n < 0 || n > maxBlockBytes)
            return bad;

        const auto start = block.getSize();
        block.setSize (start + (size_t)n, true);

        // The new bytes are already zero; r: then writes i mod 256 over them, so r:258 ends with
        // 255, 0, 1.
        if (token.startsWith ("r:"))
            for (juce::int64 i = 0; i < n; ++i)
                block[start + (size_t)i] = (char)(juce::uint8) (i & 0xff);
    }
    else
    {
        return bad;
    }

    return juce::Result::ok();
}

juce::MemoryBlock synthResultData()
{
    constexpr int count = 700;
    juce::MemoryBlock data;

    // A gentle room response: a low-frequency rise and a slow ripple
    // around unity, so that traces look like a real measurement.
    for (int i = 0; i < count; ++i)
    {
        // t runs from 0 to 1. The magnitude is 1.4 at the first point, since sin(0) is 0, and
        // about 1.0001 at the last, where e^-8 is tiny and sin(6π) is 0.
        const auto t = (double)i / (count - 1);
        const auto magnitude =
            1.0 + 0.4 * std::exp (-8.0 * t) + 0.15 * std::sin (t * 6.0 * juce::MathConstants<double>::pi);
        appendFloat32 (data, (float)magnitude);
    }

    for (int i = 0; i < count; ++i)
        appendFloat32 (data, (float)(20.0 * std::pow (1000.0, (double)i / (count - 1))));

    return data;
}

juce::String formatFloat (float value)
{
    char text[32] = {};
    // std::to_chars with no format produces the shortest text that reads back as the same value:
    // -3.5 becomes "-3.5".
    const auto result = std::to_chars (text, text + sizeof (text) - 1, value);
    return juce::String (text, (size_t)(result.ptr - text));
}

// A message is only recognised with the device pattern. A single blob means "BLOB". Otherwise the
// first two arguments must be int32 codes from 33 to 126, so a space does not count; further
// arguments are allowed. For example, 76 and 86 give "LV".
juce::String lettersOf (const juce::OSCMessage& message)
{
    if (message.getAddressPattern().toString() != devicePattern)
        return {};

    if (message.size() == 1 && message[0].isBlob())
        return "BLOB";

    if (message.size() < 2 || ! message[0].isInt32() || ! message[1].isInt32())
        return {};

    // Letter codes are plain printable ASCII; anything else (a sign-extended
    // byte, a wrong word) is shown as a foreign message so that it is noticed.
    const auto isLetter = [] (juce::int32 code) { return code > 32 && code < 127; };
    const auto c0 = message[0].getInt32(), c1 = message[1].getInt32();

    if (! isLetter (c0) || ! isLetter (c1))
        return {};

    return juce::String::charToString ((juce::juce_wchar)c0) + juce::String::charToString ((juce::juce_wchar)c1);
}

juce::String describe (const juce::OSCMessage& message)
{
    const auto letters = lettersOf (message);

    if (letters == "BLOB")
    {
        const auto& blob = message[0].getBlob();
        auto line = "RECV BLOB " + juce::String (blob.getSize());

        // Prints at most the first four whole little-endian words. A 1024-byte blob shows four,
        // and a 6-byte blob shows one.
        for (size_t offset = 0; offset + 4 <= blob.getSize() && offset < 16; offset += 4)
            line << " "
                 << (juce::int32)juce::ByteOrder::littleEndianInt (static_cast<const char*> (blob.getData()) + offset);

        return line;
    }

    if (letters.isEmpty())
    {
        juce::String tags;

        for (const auto& arg : message)
            tags += juce::String::charToString ((juce::juce_wchar) (juce::uint8)arg.getType());

        // trimEnd drops the trailing space when the message has no arguments.
        return ("RECV OTHER " + message.getAddressPattern().toString() + " " + tags).trimEnd();
    }

    auto line = "RECV " + letters;

    for (int i = 2; i < message.size(); ++i)
    {
        const auto& arg = message[i];

        if (arg.isInt32())
            line << " i:" << arg.getInt32();
        else if (arg.isFloat32())
            line << " f:" << formatFloat (arg.getFloat32());
        else if (arg.isString())
            line << " s:" << arg.getString().replace ("\n", "\\n");
        else if (arg.isBlob())
            line << " b:" << (int)arg.getBlob().getSize();
        else
            line << " " << juce::String::charToString ((juce::juce_wchar) (juce::uint8)arg.getType()) << ":?";
    }

    return line;
}
} // namespace ScriptLine
