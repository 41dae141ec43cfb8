#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

// Something that stands under a file's name and is not a regular file: a
// FIFO, a link to /dev/zero or a directory. Code that opens the name must
// take it as a file it cannot open, at once. Should it block on the FIFO
// all the same, the fixture opens the FIFO's other end after a few seconds
// and notes it, so the test fails instead of hanging.
class OddFile
{
public:
    enum class Kind
    {
        fifo,
        zeroDevice,
        directory
    };

    static constexpr Kind allKinds[] = {Kind::fifo, Kind::zeroDevice, Kind::directory};

    // Which end of a FIFO the code under test would open.
    enum class Use
    {
        reading,
        writing
    };

    OddFile (const juce::File& at, Kind kind, Use use);
    ~OddFile();

    bool wasMade() const { return made; }

    // True when the code under test was found waiting on the FIFO.
    bool blockedSomeone() const { return blocked; }

    static const char* nameOf (Kind kind);

private:
    void watch (Use use);

    juce::File file;
    bool made = false;
    std::atomic<bool> stop{false}, blocked{false};
    std::thread watcher;
};
