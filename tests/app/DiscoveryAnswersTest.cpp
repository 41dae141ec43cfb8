/*
 * Writes seven datagrams from a plain socket to a BroadcastSocket on a free loopback port, then
 * checks what Command::collectAnswers gathers within 200. The table encodes the rules. Answers
 * under 16 bytes are ignored. The text is cut at the first NUL, or at 16 bytes. A repeated address
 * is kept once, in order of first arrival.
 */
#include <gtest/gtest.h>

#include "link/BroadcastSocket.h"
#include "link/Command.h"

#include <string>

// How discovery reads the units' answers, on a socket of any free port on
// loopback: the broadcast itself never goes out here.
namespace
{
TEST (DiscoveryAnswers, TheTextBeforeTheFirstNulOfTheFirst16BytesOfAnAnswerOf16OrMore)
{
    BroadcastSocket socket;
    // Port 0 lets the system pick a free port, which getBoundPort then hands to the writer.
    ASSERT_TRUE (socket.bindToPort (0));
    juce::DatagramSocket unit (false);

    const struct
    {
        const char* name;
        std::string bytes;
        const char* taken; // nullptr: no answer
    } answers[] = {
        {"12 bytes", std::string ("10.0.0.12\0\0\0", 12), nullptr},
        {"15 bytes", std::string ("10.0.0.15\0\0\0\0\0\0", 15), nullptr},
        {"16 characters, no NUL", "10.213.100.10012", "10.213.100.10012"},
        {"20 bytes, NULs after the address", std::string ("10.0.0.20\0\0\0\0\0\0\0XXXX", 20), "10.0.0.20"},
        {"17 characters, no NUL", "10.213.100.100123", "10.213.100.10012"},
        {"the first unit again", std::string ("10.0.0.20\0\0\0\0\0\0\0", 16), nullptr},
        {"another unit", std::string ("10.0.0.7\0\0\0\0\0\0\0\0", 16), "10.0.0.7"},
    };

    juce::StringArray expected;

    for (const auto& a : answers)
    {
        ASSERT_EQ (unit.write ("127.0.0.1", socket.getBoundPort(), a.bytes.data(), (int)a.bytes.size()),
                   (int)a.bytes.size())
            << a.name;

        // Duplicates are skipped here to match the collector. The 17-character answer cuts to
        // "10.213.100.10012", the same text as the 16-character one, so it adds nothing.
        if (a.taken != nullptr)
            expected.addIfNotAlreadyThere (a.taken);
    }

    juce::Array<juce::String> found;
    Command::collectAnswers (socket, 200, found);

    juce::StringArray texts;
    for (const auto& text : found)
        texts.add (text);

    // Joining both lists compares order as well as contents.
    EXPECT_EQ (texts.joinIntoString (" | "), expected.joinIntoString (" | "));
}
} // namespace
