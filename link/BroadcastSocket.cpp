#include "link/BroadcastSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

BroadcastSocket::BroadcastSocket()
{
    // The framework makes every datagram socket reusable; discovery must
    // not share port 9001 with another program (the answers would go to
    // whichever socket bound last), so it takes the port alone or not at all.
    const int off = 0;
    setsockopt (socket.getRawSocketHandle(), SOL_SOCKET, SO_REUSEADDR, &off, sizeof (off));
}

int BroadcastSocket::write (int port, const void* data, int numBytes)
{
    const auto handle = socket.getRawSocketHandle();

    if (handle < 0)
        return -1;

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons ((uint16_t)port);
    target.sin_addr.s_addr = htonl (INADDR_BROADCAST);

    return (int)::sendto (handle, data, (size_t)numBytes, 0, reinterpret_cast<const sockaddr*> (&target),
                          sizeof (target));
}
