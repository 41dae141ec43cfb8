#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <iostream>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Runs the simulated device as a child process with a pipe to its standard
// input and one from its standard output, which it writes line by line. The
// program is looked up on the PATH when its name holds no folder, so that a
// launcher such as "ip netns exec" can start the device.
class SimDeviceProcess
{
public:
    SimDeviceProcess (const juce::String& program, const juce::StringArray& arguments)
    {
        // A device that has ended must fail the test, not kill it on the next write.
        std::signal (SIGPIPE, SIG_IGN);

        int in[2], out[2];

        if (pipe2 (in, O_CLOEXEC) != 0 || pipe2 (out, O_CLOEXEC) != 0)
            return;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, out[1], STDOUT_FILENO);

        std::vector<std::string> texts{program.toStdString()};

        for (const auto& a : arguments)
            texts.push_back (a.toStdString());

        std::vector<char*> argv;

        for (auto& t : texts)
            argv.push_back (t.data());

        argv.push_back (nullptr);

        if (posix_spawnp (&pid, texts[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;

        posix_spawn_file_actions_destroy (&actions);
        close (in[0]);
        close (out[1]);
        input = in[1];
        output = out[0];
    }

    ~SimDeviceProcess()
    {
        terminate();

        // What the device saw and did explains most failures.
        if (printOnFailure && ::testing::Test::HasFailure())
            std::cerr << "simdevice printed:\n" << lines.joinIntoString ("\n") << "\n";

        closeInput();

        if (output >= 0)
            close (output);
    }

    bool isRunning() const { return pid > 0; }

    void writeLine (const juce::String& line)
    {
        const auto text = line.toStdString() + "\n";

        if (input >= 0)
            (void)! write (input, text.data(), text.size());
    }

    void closeInput()
    {
        if (input >= 0)
            close (input);

        input = -1;
    }

    // The next line printed after the last one returned that starts with
    // prefix; lines in between are passed over (all stay in `lines`).
    std::optional<juce::String> waitForLine (const juce::String& prefix, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

        for (;;)
        {
            while (cursor < lines.size())
                if (const auto& line = lines[cursor++]; line.startsWith (prefix))
                    return line;

            const auto now = juce::Time::getMillisecondCounter();

            if (now >= end || ! readSome ((int)(end - now)))
                return std::nullopt;
        }
    }

    // Reads what it has printed until it stays quiet for quietMs; a later
    // waitForLine looks only at what comes after.
    void skipPrinted (int quietMs = 50)
    {
        while (readSome (quietMs))
        {
        }

        cursor = lines.size();
    }

    // Exit status once it has ended by itself within timeoutMs, else nullopt.
    std::optional<int> waitForExit (int timeoutMs)
    {
        for (int waited = 0; pid > 0; waited += 10)
        {
            int status = 0;

            if (waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
                break;
            }

            if (waited >= timeoutMs)
                return std::nullopt;

            juce::Thread::sleep (10);
        }

        return exitStatus;
    }

    // Asks it to stop as a test would (SIGTERM); its exit status, or -1
    // when it had to be killed.
    int terminate()
    {
        if (pid <= 0)
            return exitStatus;

        kill (pid, SIGTERM);

        if (const auto status = waitForExit (5000))
            return *status;

        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
        pid = -1;
        return exitStatus = -1;
    }

    juce::StringArray lines;
    bool printOnFailure = false;

private:
    bool readSome (int timeoutMs)
    {
        pollfd fd{output, POLLIN, 0};

        if (output < 0 || poll (&fd, 1, timeoutMs) <= 0)
            return false;

        char buffer[4096];
        const auto n = read (output, buffer, sizeof (buffer));

        if (n <= 0)
            return false;

        pending.append (buffer, (size_t)n);

        for (auto newline = pending.find ('\n'); newline != std::string::npos; newline = pending.find ('\n'))
        {
            lines.add (juce::String::fromUTF8 (pending.data(), (int)newline));
            pending.erase (0, newline + 1);
        }

        return true;
    }

    pid_t pid = -1;
    int input = -1, output = -1;
    int exitStatus = -1;
    int cursor = 0;
    std::string pending;
};
