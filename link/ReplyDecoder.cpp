/*
 * Turns one reply datagram into a juce OSC message. DatagramScreen::passes must accept the bytes
 * first. Then a local reader walks them in order: the address string, the type-tag string, and one
 * argument per tag. decode gives nothing as soon as a read comes up short, a tag is unknown or
 * bytes are left unread. The reader holds only a position into the caller's buffer, and the
 * message it builds copies strings and blobs out as juce::String and MemoryBlock.
 */
#include "link/ReplyDecoder.h"

#include "link/Command.h"
#include "link/DatagramScreen.h"

#include <cstring>

namespace
{
// Reads big-endian words, padded strings and blobs from a datagram, never
// past its end; every read says whether it found what it expected.
class DatagramReader
{
public:
    DatagramReader (const char* data, size_t size) : bytes (data), end (size) {}

    bool readWord (juce::uint32& word)
    {
        // Written as a subtraction because position never passes end, so end - position cannot
        // wrap.
        if (end - position < 4)
            return false;

        const auto* b = reinterpret_cast<const unsigned char*> (bytes + position);
        // Big-endian: the bytes 00 00 01 02 give 258.
        word = ((juce::uint32)b[0] << 24) | ((juce::uint32)b[1] << 16) | ((juce::uint32)b[2] << 8) | b[3];
        position += 4;
        return true;
    }

    // A NUL-terminated string and the zeros that pad it to a whole word.
    bool readString (const char*& text, size_t& length)
    {
        const auto* start = bytes + position;
        // The search stays within the bytes left; at the end it searches zero bytes and finds
        // nothing.
        const auto* nul = static_cast<const char*> (std::memchr (start, 0, end - position));

        if (nul == nullptr)
            return false;

        text = start;
        length = (size_t)(nul - start);
        // The NUL counts toward the padding: "/ab" takes 3 + 1 = 4 bytes, while "abcd" takes 5
        // rounded up to 8, so three zero bytes must follow its NUL.
        return skipPadded (length + 1);
    }

    // A blob: its size, then as many bytes, padded with zeros.
    bool readBlob (const char*& data, size_t& size)
    {
        juce::uint32 word = 0;

        if (! readWord (word))
            return false;

        // Read as signed, so a size word with its top bit set, such as 0x80000000, is negative and
        // refused like 0.
        const auto declared = (juce::int32)word;

        if (declared <= 0)
            return false;

        data = bytes + position;
        size = (size_t)declared;
        return skipPadded (size);
    }

    bool atEnd() const noexcept { return position == end; }

private:
    // Skips n bytes and the padding after them, which must be zeros.
    bool skipPadded (size_t n)
    {
        // Rounds up to a multiple of 4 (5 gives 8, 8 stays 8); padded < n catches the wrap when n
        // is near the top of size_t.
        const auto padded = (n + 3) & ~(size_t)3;

        if (padded < n || end - position < padded)
            return false;

        for (auto i = position + n; i < position + padded; ++i)
            if (bytes[i] != 0)
                return false;

        position += padded;
        return true;
    }

    const char* bytes;
    size_t end;
    size_t position = 0;
};
} // namespace

namespace ReplyDecoder
{
std::optional<juce::OSCMessage> decode (const void* data, size_t size)
{
    if (! DatagramScreen::passes (data, size))
        return std::nullopt;

    DatagramReader reader (static_cast<const char*> (data), size);
    const char* text = nullptr;
    size_t length = 0;

    // The screen has checked the address and its padding.
    if (! reader.readString (text, length))
        return std::nullopt;

    const char* tags = nullptr;
    size_t tagCount = 0;

    // tagCount includes the leading comma, so a tag string of "," alone gives a message with no
    // arguments.
    if (! reader.readString (tags, tagCount) || tagCount == 0 || tags[0] != ',')
        return std::nullopt;

    juce::OSCMessage message{juce::OSCAddressPattern (Command::addressPattern)};

    for (size_t i = 1; i < tagCount; ++i)
    {
        juce::uint32 word = 0;
        const char* bytes = nullptr;
        size_t count = 0;

        switch (tags[i])
        {
        case 'i':
            if (! reader.readWord (word))
                return std::nullopt;

            message.addInt32 ((juce::int32)word);
            break;

        case 'f':
        {
            if (! reader.readWord (word))
                return std::nullopt;

            float value;
            // The word's bits are taken as a float: 0x3F800000 gives 1.0f.
            std::memcpy (&value, &word, sizeof (value));
            message.addFloat32 (value);
            break;
        }

        case 's':
            if (! reader.readString (bytes, count))
                return std::nullopt;

            // An invalid string still adds an argument, as an empty one, so the arguments after it
            // keep their places.
            message.addString (DatagramScreen::isValidUtf8 (bytes, count) ? juce::String::fromUTF8 (bytes, (int)count)
                                                                          : juce::String());
            break;

        case 'b':
            if (! reader.readBlob (bytes, count))
                return std::nullopt;

            message.addBlob (juce::MemoryBlock (bytes, count));
            break;

        default:
            return std::nullopt;
        }
    }

    // Every byte must belong to an announced argument.
    if (! reader.atEnd())
        return std::nullopt;

    return message;
}
} // namespace ReplyDecoder
