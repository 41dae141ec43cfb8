#pragma once

#include "link/TraceNumbers.h"

#include <atomic>

// The response page's load-request number (which result files to read next).
// Writers store a number and then wake the page's worker. Besides the last
// number it remembers the highest point trace and channel trace (see
// TraceNumbers) asked for since the worker last collected them, so that a second
// request made before the worker wakes adds to the first instead of hiding it.
class LoadRequest
{
public:
    struct Outstanding
    {
        int points = 0;   // point traces 1 up to this number, 0 for none
        int channels = 0; // channel traces from the left one up to this number, 0 for none
    };

    LoadRequest& operator= (int number) noexcept
    {
        store (number);
        return *this;
    }

    operator int() const noexcept { return load(); }

    void store (int number) noexcept;
    int load() const noexcept { return value.load(); }

    // The worker's side: what has been asked for since the last call.
    Outstanding take() noexcept;

    // Back to 0 with nothing outstanding.
    void clear() noexcept;

    static bool isPointRequest (int number) noexcept { return TraceNumbers::isPoint (number); }
    static bool isChannelRequest (int number) noexcept { return TraceNumbers::isChannel (number); }

private:
    std::atomic<int> value{0};
    std::atomic<int> points{0};
    std::atomic<int> channels{0};
};
