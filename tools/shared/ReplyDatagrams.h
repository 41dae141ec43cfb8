#pragma once

#include <juce_core/juce_core.h>

#include <arpa/inet.h>

#include <fstream>
#include <sstream>
#include <string>

// The datagrams a unit sends its data blocks in, and the kernel's count of
// the datagrams it dropped, for the tests and benchmarks that play the unit.
namespace ReplyDatagrams
{
// A data block as the device sends it: the address, ",b" and the blob.
inline std::string block (const void* data, size_t size)
{
    std::string d ("/juce/rotaryknob\0\0\0\0,b\0\0", 24);
    const auto n = htonl ((uint32_t)size);
    d.append (reinterpret_cast<const char*> (&n), 4);
    d.append (static_cast<const char*> (data), size);
    d.append ((4 - size % 4) % 4, '\0');
    return d;
}

inline std::string block (const juce::MemoryBlock& b)
{
    return block (b.getData(), b.getSize());
}

// A 4-byte marker block.
inline std::string marker (juce::int32 value)
{
    const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32)value);
    return block (&le, 4);
}

// UDP datagrams the kernel dropped for a full receive buffer, in the
// caller's network namespace; -1 when it cannot be read.
inline long udpReceiveBufferErrors()
{
    std::ifstream snmp ("/proc/net/snmp");
    std::string header, values;

    while (std::getline (snmp, header) && std::getline (snmp, values))
    {
        if (header.rfind ("Udp:", 0) != 0)
            continue;

        std::istringstream names (header), numbers (values);
        std::string name, number;

        while (names >> name && numbers >> number)
            if (name == "RcvbufErrors")
                return std::stol (number);
    }

    return -1;
}
} // namespace ReplyDatagrams
