#pragma once

#include <functional>

// Ends the application as its own quit does when the system asks it to
// (SIGTERM at log-out or from `kill`, SIGHUP when its terminal goes, SIGINT
// from Ctrl+C): the signal only wakes the message thread, which then calls
// `quit`, so open runs are discarded and every window closes as usual.
// One at a time; the signals' earlier handling comes back when it goes.
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> quit);
    ~QuitSignals();

    // True when the signals are caught.
    bool isWatching() const noexcept { return readEnd >= 0; }

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    static void caught (int signal);

    std::function<void()> quit;
    int readEnd = -1;
};
