#pragma once

#include <cstddef>

// Where the application and the unit meet, and the size of the data blocks
// both send: the application's sender, the receiver, the upload framing and
// the simulated unit take them from here.
namespace LinkPorts
{
// Discovery requests go to the unit's port; the unit answers to the
// application's command port, where it also takes every command.
constexpr int discoveryPort = 12811;
constexpr int commandPort = 9001;

// The application's port for replies and data blocks.
constexpr int replyPort = 9002;

// A full data block, either way; the last block of a run may be shorter.
constexpr std::size_t blockSize = 1024;
} // namespace LinkPorts
