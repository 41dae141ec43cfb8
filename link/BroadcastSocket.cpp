#include "link/BroadcastSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

BroadcastSocket::BroadcastSocket() = default;

int BroadcastSocket::write (int port, const void* data, int numBytes)
{
    const auto handle = socket.getRawSocketHandle();

    if (handle < 0)
        return -1;

    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons ((uint16_t) port);
    target.sin_addr.s_addr = htonl (INADDR_BROADCAST);

    return (int) ::sendto (handle, data, (size_t) numBytes, 0,
                           reinterpret_cast<const sockaddr*> (&target), sizeof (target));
}
