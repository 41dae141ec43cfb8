#pragma once

#include <functional>

// Ends the application as its own quit does when the system asks it to
// (SIGTERM at log-out or from `kill`, SIGHUP when its terminal goes, SIGINT
// from Ctrl+C): the signal only wakes the message thread, which then calls
// `quit`, so open runs are discarded and every window closes as usual.
// A signal that was ignored when the process started (nohup), or when this
// was made, stays ignored. One at a time; the signals' earlier handling
// comes back when it goes.
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> quit);
    ~QuitSignals();

    // Notes which of the signals the process was started with ignored, before
    // the framework sets a handler of its own (it catches SIGINT): main's
    // first call.
    static void noteIgnoredSignals();

    // True when the signals are caught.
    bool isWatching() const noexcept { return readEnd >= 0; }

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    static void caught (int signal);

    std::function<void()> quit;
    int readEnd = -1;
};
