#pragma once

#include <vector>

// The local ports of every IPv4 and IPv6 UDP socket this process holds, from
// the kernel's socket tables: whatever anyone may try to send to.
std::vector<int> heldUdpPorts();
