#include <gtest/gtest.h>

#include "app/QuitSignals.h"
#include "tests/support/MessagePump.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t ownHandlerCalls = 0;

void ownHandler (int)
{
    ownHandlerCalls = ownHandlerCalls + 1;
}

using Handler = void (*) (int);

Handler handlerOf (int signal)
{
    struct sigaction now
    {
    };
    ::sigaction (signal, nullptr, &now);
    return now.sa_handler;
}

void setHandler (int signal, Handler handler)
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);
    ::sigaction (signal, &action, nullptr);
}
} // namespace

// Each quit signal against each handling it may have had before: one that
// was ignored when the process started (nohup, a shell's background job)
// stays ignored and quits nothing, even where a handler was set since (the
// framework sets one for SIGINT); any other quits through the message loop;
// and what was there comes back once the watcher goes, an ignored one stays.
TEST (QuitSignals, AnIgnoredSignalStaysIgnoredAndEveryEarlierHandlingComesBack)
{
    const struct
    {
        const char* name;
        Handler atStart, atWatch; // before noteIgnoredSignals, and when the watcher is made
        bool ignored;
        Handler after; // once the watcher has gone
    } handlings[] = {
        {"ignored", SIG_IGN, SIG_IGN, true, SIG_IGN},
        {"the program's own handler", SIG_DFL, ownHandler, false, ownHandler},
        {"ignored at start, a handler set since", SIG_IGN, ownHandler, true, SIG_IGN},
    };

    for (const auto signal : {SIGTERM, SIGHUP, SIGINT})
        for (const auto& handling : handlings)
        {
            SCOPED_TRACE (juce::String (::strsignal (signal)) + ", earlier " + handling.name);
            setHandler (signal, handling.atStart);
            QuitSignals::noteIgnoredSignals();
            setHandler (signal, handling.atWatch);
            ownHandlerCalls = 0;
            int quits = 0;

            {
                QuitSignals watcher ([&quits] { ++quits; });
                ASSERT_TRUE (watcher.isWatching());
                EXPECT_EQ (handlerOf (signal) == SIG_IGN, handling.ignored);

                ::raise (signal);
                pumpMessagesUntil ([&quits] { return quits > 0; }, 1000.0);
                pumpMessages (20);

                EXPECT_EQ (quits, handling.ignored ? 0 : 1);
                EXPECT_EQ (ownHandlerCalls, 0);
            }

            EXPECT_EQ (handlerOf (signal), handling.after);

            // Back in the program's hands, not the watcher's.
            ::raise (signal);
            pumpMessages (20);
            EXPECT_EQ (quits, handling.ignored ? 0 : 1);
            EXPECT_EQ (ownHandlerCalls, handling.after == ownHandler ? 1 : 0);

            setHandler (signal, SIG_DFL);
            QuitSignals::noteIgnoredSignals();
        }
}
