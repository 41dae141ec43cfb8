#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a check in a child process and hands back what it reports: an empty
// text for success, else what went wrong. The child is ended after a few
// seconds, so a check that hangs fails instead.
namespace InChildProcess
{
// The user and group the checks below take: "nobody" and "nogroup".
constexpr uid_t otherUser = 65534;
constexpr gid_t otherGroup = 65534;

inline juce::String run (
    const std::function<juce::String()>& check, const std::function<bool()>& prepare = [] { return true; })
{
    int ends[2];

    if (::pipe (ends) != 0)
        return "no pipe";

    const auto pid = ::fork();

    if (pid < 0)
        return "no child";

    if (pid == 0)
    {
        ::close (ends[0]);
        ::alarm (10);
        const auto report = prepare() ? check() : juce::String ("the child could not be prepared");
        const auto* text = report.toRawUTF8();
        [[maybe_unused]] const auto written = ::write (ends[1], text, std::strlen (text));
        ::_exit (0);
    }

    ::close (ends[1]);
    juce::MemoryOutputStream got;
    char buffer[256];

    for (ssize_t n; (n = ::read (ends[0], buffer, sizeof (buffer))) > 0;)
        got.write (buffer, (size_t)n);

    ::close (ends[0]);
    int status = 0;
    ::waitpid (pid, &status, 0);

    if (! WIFEXITED (status))
        return "the child ended by signal " + juce::String (WTERMSIG (status));

    return got.toString();
}

// The check as a user who is not root: in a child that has given up root
// when the test runs as root, in this process otherwise.
inline juce::String asOtherUser (const std::function<juce::String()>& check)
{
    if (::geteuid() != 0)
        return check();

    return run (check, []
                { return ::setgroups (0, nullptr) == 0 && ::setgid (otherGroup) == 0 && ::setuid (otherUser) == 0; });
}
} // namespace InChildProcess
