#include "link/ReplyGate.h"

#include "link/Command.h"
#include "link/ReplyDecoder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{
// Room for any UDP datagram over IPv4 (at most 65,507 bytes), so that none
// is cut short; one that still is (MSG_TRUNC) is passed over.
constexpr size_t maxDatagram = 65535;

// Datagrams taken per system call at most.
constexpr unsigned int batchSize = 32;

// Each datagram waits as two words (sender, size) and its bytes.
constexpr size_t recordHeader = 2 * sizeof (juce::uint32);

// The size word of a loss record: no datagram is that long.
constexpr juce::uint32 lossRecord = 0xffffffff;

// Room for the kernel's drop count that comes with a datagram.
constexpr size_t controlSpace = CMSG_SPACE (sizeof (juce::uint32));

// How many datagrams the kernel had dropped on this socket, in all, when it
// queued this one (SO_RXQ_OVFL); it sends no count while that is still 0.
juce::uint32 kernelDropsBefore (msghdr& header)
{
    for (auto* c = CMSG_FIRSTHDR (&header); c != nullptr; c = CMSG_NXTHDR (&header, c))
    {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
            c->cmsg_len >= CMSG_LEN (sizeof (juce::uint32)))
        {
            juce::uint32 count = 0;
            std::memcpy (&count, CMSG_DATA (c), sizeof (count));
            return count;
        }
    }

    return 0;
}
} // namespace

std::atomic<void (*)()> ReplyGate::handOverPause{nullptr};

ReplyGate::ReplyGate (Command& unitChooser, Handler onReply, LossHandler onLoss)
    : command (unitChooser), handler (std::move (onReply)), lossHandler (std::move (onLoss))
{
}

ReplyGate::~ReplyGate()
{
    close();
}

bool ReplyGate::open (int port, int receiveBufferBytes)
{
    if (socket >= 0)
        return false;

    socket = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);

    if (socket < 0)
        return false;

    // Past net.core.rmem_max where the process may (as root); otherwise as
    // much of it as the cap allows.
    if (::setsockopt (socket, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBufferBytes, sizeof (receiveBufferBytes)) != 0)
        ::setsockopt (socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof (receiveBufferBytes));

    // Each datagram comes with the count of those the kernel dropped before
    // it: the one way to learn that a burst lost blocks on the way in.
    const int on = 1;
    ::setsockopt (socket, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof (on));

    // A reader that misses the wake-up of close() still looks up now and then.
    timeval wait{0, 200 * 1000};
    ::setsockopt (socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));

    // No address reuse: a second program on the reply port would take some
    // of the device's replies, so the port is taken alone or not at all.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t)port);
    address.sin_addr.s_addr = htonl (INADDR_ANY);

    if (::bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (socket);
        socket = -1;
        return false;
    }

    incoming.reserve (memoryCeiling);
    kernelDrops = 0;
    lossAppended = lossHandedOn = false;
    stopping = false;
    reader = std::thread ([this] { readDatagrams(); });
    decoder = std::thread ([this] { decodeDatagrams(); });
    return true;
}

void ReplyGate::close()
{
    if (socket < 0)
        return;

    stopping = true;
    ::shutdown (socket, SHUT_RDWR); // wakes the reader
    datagramsWaiting.signal();

    reader.join();
    decoder.join();

    ::close (socket);
    socket = -1;
}

int ReplyGate::getReceiveBufferSize() const
{
    int size = 0;
    socklen_t length = sizeof (size);

    if (socket < 0 || ::getsockopt (socket, SOL_SOCKET, SO_RCVBUF, &size, &length) != 0)
        return 0;

    return size;
}

void ReplyGate::readDatagrams()
{
    // Untouched pages of these buffers cost no memory: a 1 KiB block fills
    // only the start of its slot.
    juce::HeapBlock<char> slots (batchSize * maxDatagram);
    mmsghdr headers[batchSize];
    iovec vectors[batchSize];
    sockaddr_in senders[batchSize];
    alignas (cmsghdr) char controls[batchSize][controlSpace];

    for (unsigned int i = 0; i < batchSize; ++i)
    {
        vectors[i] = {slots.get() + i * maxDatagram, maxDatagram};
        headers[i] = {};
        headers[i].msg_hdr.msg_iov = &vectors[i];
        headers[i].msg_hdr.msg_iovlen = 1;
        headers[i].msg_hdr.msg_name = &senders[i];
        headers[i].msg_hdr.msg_control = controls[i];
    }

    while (! stopping)
    {
        for (unsigned int i = 0; i < batchSize; ++i)
        {
            headers[i].msg_hdr.msg_namelen = sizeof (sockaddr_in);
            headers[i].msg_hdr.msg_controllen = controlSpace;
        }

        // Blocks for the first datagram, then takes what else is waiting.
        const auto count = ::recvmmsg (socket, headers, batchSize, MSG_WAITFORONE, nullptr);

        if (stopping)
            return;

        if (count <= 0)
        {
            if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return;

            continue;
        }

        auto appended = false;
        size_t takenBytes = 0;

        {
            const juce::ScopedLock lock (incomingLock);
            auto lost = false;

            for (int i = 0; i < count; ++i)
            {
                // A count that moved since the last datagram: some were
                // dropped between the two.
                const auto drops = kernelDropsBefore (headers[i].msg_hdr);
                lost = lost || drops != kernelDrops;
                kernelDrops = drops;

                const auto size = (size_t)headers[i].msg_len;

                if ((headers[i].msg_hdr.msg_flags & MSG_TRUNC) != 0 ||
                    headers[i].msg_hdr.msg_namelen != sizeof (sockaddr_in) || senders[i].sin_family != AF_INET)
                    continue;

                const auto bytes = recordHeader + size;

                if (held.load (std::memory_order_relaxed) + takenBytes + bytes > memoryCeiling)
                {
                    ++droppedAtCeiling;
                    lost = true;
                    continue;
                }

                if (lost)
                    appendLoss();

                lost = false;
                lossAppended = false;

                const juce::uint32 header[] = {senders[i].sin_addr.s_addr, (juce::uint32)size};
                const auto* head = reinterpret_cast<const char*> (header);
                incoming.insert (incoming.end(), head, head + recordHeader);

                if (auto* pause = handOverPause.load (std::memory_order_relaxed))
                    pause();

                const auto* data = static_cast<const char*> (vectors[i].iov_base);
                incoming.insert (incoming.end(), data, data + size);
                takenBytes += bytes;
                appended = true;
            }

            // A loss at the end of the batch is told now: the datagram
            // after it may be long in coming.
            if (lost)
            {
                appendLoss();
                appended = true;
            }
        }

        if (appended)
        {
            held += takenBytes;
            datagramsWaiting.signal();
        }
    }
}

void ReplyGate::appendLoss()
{
    // Losses with no datagram between them are one: a flood while the
    // message thread is held then adds nothing that grows without bound.
    if (lossAppended)
        return;

    const juce::uint32 header[] = {0, lossRecord};
    const auto* head = reinterpret_cast<const char*> (header);
    incoming.insert (incoming.end(), head, head + recordHeader);
    lossAppended = true;
}

void ReplyGate::decodeDatagrams()
{
    std::vector<char> working;
    working.reserve (memoryCeiling);

    while (! stopping)
    {
        datagramsWaiting.wait (100);

        {
            const juce::ScopedLock lock (incomingLock);
            std::swap (working, incoming);
        }

        for (size_t at = 0; at < working.size() && ! stopping;)
        {
            juce::uint32 header[2];
            std::memcpy (header, working.data() + at, recordHeader);

            if (header[1] == lossRecord)
            {
                if (! lossHandedOn)
                    lossHandler();

                lossHandedOn = true;
                at += recordHeader;
                continue;
            }

            const auto size = (size_t)header[1];
            decode (header[0], working.data() + at + recordHeader, size, recordHeader + size);
            at += recordHeader + size;
        }

        working.clear();
    }
}

void ReplyGate::decode (juce::uint32 sender, const char* datagram, size_t size, size_t bytes)
{
    if (fromChosenUnit (sender))
    {
        if (auto message = ReplyDecoder::decode (datagram, size))
        {
            handler ({std::move (*message), checkedGeneration, bytes});
            lossHandedOn = false;
            return;
        }
    }

    handled (bytes);
}

bool ReplyGate::fromChosenUnit (juce::uint32 sender)
{
    // The unit is chosen on the message thread; it is read afresh whenever
    // its generation has moved on, under the sender's own lock.
    if (! unitRead || command.getUnitGeneration() != checkedGeneration)
    {
        const auto unit = command.getCurrentUnit();
        in_addr parsed{};
        unitUsable = inet_pton (AF_INET, unit.address.toRawUTF8(), &parsed) == 1;
        unitAddress = parsed.s_addr;
        checkedGeneration = unit.generation;
        unitRead = true;
    }

    return unitUsable && sender == unitAddress;
}
