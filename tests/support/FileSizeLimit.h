#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>
#include <thread>

// Stands in for a full disk while it lives: a write that would take a file
// past `bytes` fails (EFBIG) instead of ending the process with SIGXFSZ.
//
// Code that retries a failed write would spin for ever under it. So the
// limit is lifted once `deadline` has passed: such code then gets through,
// the test fails on what it finds (and can ask wasLifted) instead of
// hanging until its runner gives up.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes, std::chrono::milliseconds deadline = std::chrono::seconds (5))
        : previousHandler (std::signal (SIGXFSZ, SIG_IGN))
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        auto limited = previous;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);

        watcher = std::thread (
            [this, deadline]
            {
                std::unique_lock<std::mutex> lock (mutex);

                if (woken.wait_for (lock, deadline, [this] { return ended; }))
                    return;

                lifted = true;
                setrlimit (RLIMIT_FSIZE, &previous);
                std::fprintf (stderr,
                              "FileSizeLimit: the writes under a full disk were still going on after %lld ms; "
                              "the limit is lifted so that they can end\n",
                              (long long)deadline.count());
            });
    }

    ~FileSizeLimit()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ended = true;
        }

        woken.notify_all();
        watcher.join();
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    // True when the deadline passed while the limit was in force.
    bool wasLifted() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return lifted;
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    void (*previousHandler) (int);
    rlimit previous{};
    mutable std::mutex mutex;
    std::condition_variable woken;
    bool ended = false, lifted = false;
    std::thread watcher;
};
