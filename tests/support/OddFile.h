#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>

// Something that stands under a file's name and is not a regular file: a
// FIFO, a device that reads as zeros or a directory. Code that opens the name must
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
        directory,
        // A device node of the test's own that reads as zeros (as the
        // superuser; for anyone else, who cannot make one, a link to
        // /dev/zero). For code that replaces files: should it wrongly replace
        // the device, it replaces this node, never the system's /dev/zero.
        ownZeroDevice
    };

    static constexpr Kind allKinds[] = {Kind::fifo, Kind::zeroDevice, Kind::directory};

    // The kinds for code that may replace or write a file.
    static constexpr Kind kindsToWrite[] = {Kind::fifo, Kind::ownZeroDevice, Kind::directory};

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

    // How long the code under test may wait on the FIFO before the fixture
    // opens its other end: long enough that no open that returns at once is
    // taken for a blocked one.
    static constexpr auto gracePeriod = std::chrono::seconds (2);

    // Runs `call`: true when it returned at once, false when it waited on
    // the FIFO until the fixture let it go on, a few seconds later.
    template <typename Call> bool returnsAtOnce (Call&& call)
    {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::steady_clock::now() - start < gracePeriod && ! blocked;
    }

    static const char* nameOf (Kind kind);

private:
    void watch (Use use);

    juce::File file;
    bool made = false;
    std::atomic<bool> stop{false}, blocked{false};
    std::thread watcher;
};
