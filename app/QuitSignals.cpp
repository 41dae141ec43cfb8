#include "app/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr std::array<int, 3> quitSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler: a write is all it may do.
volatile std::sig_atomic_t writeEnd = -1;

std::array<struct sigaction, quitSignals.size()> earlier{};
} // namespace

QuitSignals::QuitSignals (std::function<void()> q) : quit (std::move (q))
{
    int ends[2];

    if (writeEnd >= 0 || ::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];

    juce::LinuxEventLoop::registerFdCallback (readEnd,
                                              [this] (int fd)
                                              {
                                                  char drained[64];

                                                  while (::read (fd, drained, sizeof (drained)) > 0)
                                                  {
                                                  }

                                                  quit();
                                              });

    struct sigaction action
    {
    };
    action.sa_handler = caught;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction (quitSignals[i], &action, &earlier[i]);
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;

    for (size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction (quitSignals[i], &earlier[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (writeEnd);
    ::close (readEnd);
    writeEnd = -1;
}

void QuitSignals::caught (int)
{
    const auto saved = errno;
    const char wake = 1;

    // A full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write (writeEnd, &wake, 1);
    errno = saved;
}
