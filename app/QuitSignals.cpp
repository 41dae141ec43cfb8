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

// Those the process was started with ignored (see noteIgnoredSignals).
std::array<bool, quitSignals.size()> ignoredAtStart{};
} // namespace

void QuitSignals::noteIgnoredSignals()
{
    for (size_t i = 0; i < quitSignals.size(); ++i)
    {
        struct sigaction now
        {
        };
        ignoredAtStart[i] = ::sigaction (quitSignals[i], nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
    }
}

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

    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset (&ignore.sa_mask);

    // One ignored when the application started stays ignored: nohup ignores
    // SIGHUP so that the application outlives its terminal, and a shell
    // ignores SIGINT for what it starts in the background. The framework's
    // own SIGINT handler, set since, goes too.
    for (size_t i = 0; i < quitSignals.size(); ++i)
    {
        ::sigaction (quitSignals[i], nullptr, &earlier[i]);
        const auto ignored = ignoredAtStart[i] || earlier[i].sa_handler == SIG_IGN;
        ::sigaction (quitSignals[i], ignored ? &ignore : &action, nullptr);
    }
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;

    for (size_t i = 0; i < quitSignals.size(); ++i)
        if (! ignoredAtStart[i])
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
