/*
 * Opens a nonblocking packet socket bound to one interface and, on each collect, drains every
 * frame queued since the last call. It keeps only IPv4 UDP datagrams whose header lengths fit the
 * bytes received. Because the socket is SOCK_DGRAM, the link header is already stripped, so each
 * buffer starts at the IP header.
 */
#include "tests/netns/PacketTap.h"

#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

PacketTap::PacketTap (const juce::String& interface)
{
    // Outgoing packets reach only taps that listen to every protocol.
    fd = socket (AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK, htons (ETH_P_ALL));

    if (fd < 0)
        return;

    sockaddr_ll where{};
    where.sll_family = AF_PACKET;
    where.sll_protocol = htons (ETH_P_ALL);
    where.sll_ifindex = (int)if_nametoindex (interface.toRawUTF8());

    // if_nametoindex gives 0 for an unknown name; the socket is then closed, so isOpen reports
    // false and collect returns nothing.
    if (where.sll_ifindex == 0 || bind (fd, reinterpret_cast<sockaddr*> (&where), sizeof (where)) != 0)
    {
        close (fd);
        fd = -1;
    }
}

PacketTap::~PacketTap()
{
    if (fd >= 0)
        close (fd);
}

std::vector<PacketTap::Datagram> PacketTap::collect()
{
    std::vector<Datagram> seen;

    if (fd < 0)
        return seen;

    for (;;)
    {
        // 65536 bytes holds the largest IPv4 packet, so no datagram is cut short.
        unsigned char packet[65536];
        sockaddr_ll from{};
        socklen_t fromSize = sizeof (from);
        const auto n = recvfrom (fd, packet, sizeof (packet), 0, reinterpret_cast<sockaddr*> (&from), &fromSize);

        // On the nonblocking socket an empty queue fails the call, which ends the drain.
        if (n < 0)
            break;

        if (from.sll_protocol != htons (ETH_P_IP) || n < (ssize_t)sizeof (iphdr))
            continue;

        const auto* ip = reinterpret_cast<const iphdr*> (packet);
        // ihl counts 32-bit words, so ihl 5 gives a 20-byte header.
        const auto headerSize = (size_t)ip->ihl * 4;

        if (ip->protocol != IPPROTO_UDP || (size_t)n < headerSize + sizeof (udphdr))
            continue;

        const auto* udp = reinterpret_cast<const udphdr*> (packet + headerSize);
        const auto udpSize = (size_t)ntohs (udp->len);

        // The UDP length includes its 8-byte header: a length of 8 gives an empty payload, and one
        // past the received bytes is skipped.
        if (udpSize < sizeof (udphdr) || headerSize + udpSize > (size_t)n)
            continue;

        const auto text = [] (juce::uint32 address)
        {
            in_addr a{};
            a.s_addr = address;
            return juce::String (inet_ntoa (a));
        };

        Datagram d;
        // PACKET_OUTGOING marks frames this host sent on the interface.
        d.outgoing = from.sll_pkttype == PACKET_OUTGOING;
        d.sourceHost = text (ip->saddr);
        d.destinationHost = text (ip->daddr);
        d.sourcePort = ntohs (udp->source);
        d.destinationPort = ntohs (udp->dest);
        d.payload.append (packet + headerSize + sizeof (udphdr), udpSize - sizeof (udphdr));
        seen.push_back (std::move (d));
    }

    return seen;
}
