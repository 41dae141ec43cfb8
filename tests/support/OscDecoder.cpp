/*
 * Decodes one OSC message from a byte buffer. A cursor-holding Reader walks the buffer in order:
 * first the address, then the type-tag string, then one argument per tag. It reads in big-endian
 * 4-byte units, and strings and blobs are padded to multiples of four. Any overrun, unknown tag or
 * leftover byte yields nullopt, so a message decodes only when its bytes are used up exactly.
 * letters() turns the first two int arguments back into characters.
 */
#include "tests/support/OscDecoder.h"

namespace
{
struct Reader
{
    const juce::uint8* p;
    size_t size;
    size_t pos = 0;

    bool readString (juce::String& out)
    {
        size_t end = pos;
        while (end < size && p[end] != 0)
            ++end;
        if (end >= size)
            return false;
        out = juce::String::fromUTF8 (reinterpret_cast<const char*> (p + pos), (int)(end - pos));
        // Steps over the terminator to the next multiple of four. A 5-character string (end=5)
        // gives (5+4)&~3 = 8, and a 3-character one (end=3) gives 4.
        pos = (end + 4) & ~(size_t)3; // past the NUL, padded to 4
        return pos <= size;
    }

    bool readInt (juce::int32& out)
    {
        if (pos + 4 > size)
            return false;
        out = (juce::int32) (((juce::uint32)p[pos] << 24) | ((juce::uint32)p[pos + 1] << 16) |
                             ((juce::uint32)p[pos + 2] << 8) | (juce::uint32)p[pos + 3]);
        pos += 4;
        return true;
    }
};
} // namespace

juce::String DecodedMessage::letters() const
{
    // Letters exist only when both leading arguments are ints, so a blob-only message gives an
    // empty string.
    if (args.size() < 2 || args[0].type != 'i' || args[1].type != 'i')
        return {};
    return juce::String::charToString ((juce::juce_wchar)args[0].i) +
           juce::String::charToString ((juce::juce_wchar)args[1].i);
}

std::optional<DecodedMessage> decodeOsc (const void* data, size_t size)
{
    Reader r{static_cast<const juce::uint8*> (data), size};
    DecodedMessage m;
    juce::String tags;

    if (! r.readString (m.address) || ! r.readString (tags) || ! tags.startsWithChar (','))
        return std::nullopt;

    m.typeTags = tags.substring (1);

    for (auto t : m.typeTags)
    {
        DecodedArg a;
        a.type = (char)t;

        if (t == 'i')
        {
            if (! r.readInt (a.i))
                return std::nullopt;
        }
        else if (t == 'f')
        {
            juce::int32 bits;
            if (! r.readInt (bits))
                return std::nullopt;
            // Copies the word's bits unchanged into the float, with no numeric conversion.
            memcpy (&a.f, &bits, 4);
        }
        else if (t == 's')
        {
            if (! r.readString (a.s))
                return std::nullopt;
        }
        else if (t == 'b')
        {
            juce::int32 n;
            // Negative lengths and lengths that run past the buffer are refused before anything is
            // copied.
            if (! r.readInt (n) || n < 0 || r.pos + (size_t)n > size)
                return std::nullopt;
            a.b.append (r.p + r.pos, (size_t)n);
            // Blob data is padded like strings, so a 5-byte blob moves pos by 8.
            r.pos = (r.pos + (size_t)n + 3) & ~(size_t)3;
        }
        else
        {
            return std::nullopt;
        }

        m.args.push_back (std::move (a));
    }

    // Trailing bytes after the last argument make the whole message fail.
    if (r.pos != size)
        return std::nullopt;

    return m;
}
