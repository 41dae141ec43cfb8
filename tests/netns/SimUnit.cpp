#include "tests/netns/SimUnit.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

juce::String SimUnit::program()
{
    const auto* path = std::getenv ("SIMDEVICE");
    return path != nullptr ? juce::String (path) : juce::String();
}

SimUnit::SimUnit (const juce::String& netns, const juce::StringArray& options)
{
    int pipeEnds[2];

    if (pipe (pipeEnds) != 0)
        return;

    juce::StringArray args{"ip", "netns", "exec", netns, program()};
    args.addArray (options);

    std::vector<std::string> storage;
    for (const auto& a : args)
        storage.push_back (a.toStdString());

    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // "ip netns exec" replaces itself with the program, so pid is the unit's.
    if (posix_spawnp (&pid, "ip", &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
    close (pipeEnds[1]);
    out = pipeEnds[0];

    if (pid > 0)
        ready = awaitLine ("READY", 5000);
}

SimUnit::~SimUnit()
{
    if (pid > 0)
    {
        kill (pid, SIGTERM);

        int status = 0;
        const auto end = juce::Time::getMillisecondCounter() + 3000;

        while (waitpid (pid, &status, WNOHANG) == 0)
        {
            if (juce::Time::getMillisecondCounter() > end)
            {
                kill (pid, SIGKILL);
                waitpid (pid, &status, 0);
                break;
            }

            juce::Thread::sleep (5);
        }
    }

    if (out >= 0)
        close (out);
}

bool SimUnit::readLine (int timeoutMs)
{
    for (;;)
    {
        if (const auto newline = pending.find ('\n'); newline != std::string::npos)
        {
            seen.add (juce::String::fromUTF8 (pending.data(), (int)newline));
            pending.erase (0, newline + 1);
            return true;
        }

        pollfd p{out, POLLIN, 0};

        if (out < 0 || poll (&p, 1, timeoutMs) <= 0)
            return false;

        char buffer[4096];
        const auto n = read (out, buffer, sizeof (buffer));

        if (n <= 0)
            return false;

        pending.append (buffer, (size_t)n);
    }
}

bool SimUnit::awaitLine (const juce::String& prefix, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

    for (;;)
    {
        for (; searchedUpTo < seen.size(); ++searchedUpTo)
            if (seen[searchedUpTo].startsWith (prefix))
            {
                ++searchedUpTo;
                return true;
            }

        const auto now = juce::Time::getMillisecondCounter();

        if (now >= end || ! readLine ((int)(end - now)))
            return false;
    }
}

void SimUnit::skipPrinted (int quietMs)
{
    while (readLine (quietMs))
    {
    }

    searchedUpTo = seen.size();
}
