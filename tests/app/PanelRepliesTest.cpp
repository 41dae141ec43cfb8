#include <gtest/gtest.h>

#include "app/PanelReplies.h"
#include "tests/support/MessagePump.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace
{
constexpr const char* childMark = "HARMOSET_PANEL_REPLIES_NO_DISPLAY";

// In a process started with no display (see below): the boxes a receiver's
// listener raises are not built, where building one would crash.
TEST (PanelRepliesNoDisplay, RaisesNoBoxWhereThereIsNoDisplay)
{
    if (std::getenv (childMark) == nullptr)
        GTEST_SKIP() << "runs only in the child of TellsWithoutADisplay";

    PanelReplies replies;
    PanelReplies::LostRun run;
    run.cacheFile = juce::File ("/nowhere/Music/reg");
    replies.runLost (run);
    replies.replyPortRefused (9002);
    pumpMessages (50);
}

// A program with no display (a benchmark, a test run without one) that
// loses a run or cannot take the reply port goes on.
TEST (PanelReplies, TellsWithoutADisplay)
{
    std::vector<std::string> env;

    for (auto** e = environ; *e != nullptr; ++e)
        if (std::string (*e).rfind ("DISPLAY=", 0) != 0)
            env.emplace_back (*e);

    env.emplace_back (std::string (childMark) + "=1");

    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    std::string filter = "--gtest_filter=PanelRepliesNoDisplay.*";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};

    const auto pid = ::fork();
    ASSERT_GE (pid, 0);

    if (pid == 0)
    {
        ::execve (self, argv, envp.data());
        ::_exit (127);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (pid, &status, 0), pid);
    EXPECT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WIFEXITED (status) ? WEXITSTATUS (status) : -1, 0);
}
} // namespace
