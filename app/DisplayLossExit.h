#pragma once

#include <functional>

// Ends the process at once when its connection to the X server breaks (the
// server killed at log-out, a forwarded display dropped). Left to itself,
// the X library calls exit() once its handler returns; exit's static
// destructors then destroy events that worker threads still wait on, and
// the process hangs for ever, holding the reply port. Here `ending` runs
// first, on the thread that found the connection broken, and the process
// leaves with _exit: nothing after it needs the display, and the kernel
// frees its ports and descriptors.
//
// Set up after the framework has opened the display (its own handler is
// replaced); one at a time.
class DisplayLossExit
{
public:
    explicit DisplayLossExit (std::function<void()> ending);
    ~DisplayLossExit();

    // False where there is no X display.
    bool isWatching() const noexcept { return watching; }

    // The exit code of a process ended this way.
    static constexpr int exitCode = 1;

    DisplayLossExit (const DisplayLossExit&) = delete;
    DisplayLossExit& operator= (const DisplayLossExit&) = delete;

private:
    bool watching = false;
};
