#pragma once

#include <juce_osc/juce_osc.h>

#include "link/Receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// A unit on loopback that sends ready-made datagrams to the reply port from
// its own address, as fast as the socket takes them.
class RawUnit
{
public:
    explicit RawUnit (const juce::String& address)
    {
        handle = ::socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton (AF_INET, address.toRawUTF8(), &local.sin_addr);
        bound = handle >= 0 && ::bind (handle, reinterpret_cast<sockaddr*> (&local), sizeof (local)) == 0;
    }

    ~RawUnit()
    {
        if (handle >= 0)
            ::close (handle);
    }

    // Uses nothing but the system call: also fit for a forked child.
    bool send (const std::string& datagram) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons (Receiver::replyPort);
        to.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        return ::sendto (handle, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*> (&to), sizeof (to)) ==
               (ssize_t)datagram.size();
    }

    // A reply, encoded by the framework's sender.
    bool send (const juce::OSCMessage& m) const
    {
        juce::DatagramSocket socket (false);
        juce::OSCSender sender;
        return socket.bindToPort (0, address()) && sender.connectToSocket (socket, "127.0.0.1", Receiver::replyPort) &&
               sender.send (m);
    }

    juce::String address() const
    {
        sockaddr_in local{};
        socklen_t length = sizeof (local);
        ::getsockname (handle, reinterpret_cast<sockaddr*> (&local), &length);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop (AF_INET, &local.sin_addr, text, sizeof (text));
        return text;
    }

    bool bound = false;

private:
    int handle = -1;

    JUCE_DECLARE_NON_COPYABLE (RawUnit)
};
