/*
 * Lists the local ports of the UDP sockets this process holds. It matches the socket inodes behind
 * /proc/self/fd against the inode column of the kernel's IPv4 and IPv6 UDP tables. socketInodes
 * gathers the inodes, and heldUdpPorts keeps the table rows that match them.
 */
#include "tests/support/HeldUdpPorts.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <set>

#include <dirent.h>
#include <unistd.h>

namespace
{
// The inodes of the sockets among this process's open files.
std::set<juce::String> socketInodes()
{
    std::set<juce::String> inodes;
    auto* fds = ::opendir ("/proc/self/fd");

    if (fds == nullptr)
        return inodes;

    while (const auto* entry = ::readdir (fds))
    {
        const auto path = juce::String ("/proc/self/fd/") + entry->d_name;
        char link[64] = {};

        // readlink does not end the text with a zero, so the zeroed buffer and the size less one
        // keep it terminated; links that cannot be read, such as "." and "..", are skipped.
        if (::readlink (path.toRawUTF8(), link, sizeof (link) - 1) <= 0)
            continue;

        const juce::String target (link); // "socket:[12345]"

        if (target.startsWith ("socket:["))
            inodes.insert (target.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false));
    }

    ::closedir (fds);
    return inodes;
}
} // namespace

std::vector<int> heldUdpPorts()
{
    const auto inodes = socketInodes();
    std::vector<int> ports;

    for (const auto* table : {"/proc/self/net/udp", "/proc/self/net/udp6"})
    {
        juce::StringArray lines;
        // A missing table loads as empty text and adds no ports; the loop below skips each table's
        // header line.
        lines.addLines (juce::File (table).loadFileAsString());

        // sl local_address rem_address st tx_queue:rx_queue tr:tm retrnsmt uid timeout inode ...
        for (int i = 1; i < lines.size(); ++i)
        {
            auto fields = juce::StringArray::fromTokens (lines[i], " ", "");
            fields.removeEmptyStrings();

            // Field 9 is the inode; for a local address such as 0100007F:1F90, the hex after the
            // last colon gives port 8080.
            if (fields.size() > 9 && inodes.count (fields[9]) > 0)
                ports.push_back (fields[1].fromLastOccurrenceOf (":", false, false).getHexValue32());
        }
    }

    // Sorted ascending, with duplicates kept: a port found in both tables appears twice.
    std::sort (ports.begin(), ports.end());
    return ports;
}
