// simdevice: the loudspeaker controller's side of the link, for tests.
// See README.md in this folder for the options and the script language.

#include "tools/simdevice/SimDevice.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace
{
// Set by SIGTERM or SIGINT. The input reader, the main loops and the device's waits and pauses all
// check it, so any of them ends promptly.
std::atomic<bool> stopRequested{false};

// The handler does nothing except set the flag; the other threads do the actual stopping.
extern "C" void onStopSignal (int)
{
    stopRequested = true;
}

// sa_flags stays zero, so SA_RESTART is off. A signal then interrupts a blocked poll, and the
// reader's loop sees the flag right away.
void installSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset (&action.sa_mask);
    sigaction (SIGTERM, &action, nullptr);
    sigaction (SIGINT, &action, nullptr);
}

// Printed to standard error whenever option parsing fails.
const char* const usage = "usage: simdevice [options]\n"
                          "  --bind-address A     address of the ports 12811 and 9001 (default 0.0.0.0)\n"
                          "  --announce TEXT      discovery answer text (default: the bound address, else\n"
                          "                       the host's first non-loopback IPv4 address, else 127.0.0.1)\n"
                          "  --announce-hex HEX   exact discovery answer bytes, any length (overrides --announce)\n"
                          "  --announce-count N   send each discovery answer N times (default 1)\n"
                          "  --no-discovery       do not bind port 12811\n"
                          "  --silent-heartbeat   do not answer N,S with O,K\n"
                          "  --reply-host H       send replies and blocks to H:9002 (default: the host of the\n"
                          "                       last message or discovery request received, else 127.0.0.1)\n"
                          "  --script FILE        run the script lines of FILE, then read standard input\n"
                          "  --exit-on-eof        end at the end of standard input (default: run until killed)\n"
                          "  --keep-uploads HOME  file the data blocks received into HOME/Music, as the\n"
                          "                       application files the device's (HOME becomes the home folder)\n";

// Returns false for an unknown option, an option missing its value, bad hex, or a count that is
// not all digits. For example, "--announce-count 3 --no-discovery" reads "3" as the value, skips
// past it, and then reads the flag.
bool parseOptions (int argc, char** argv, SimDeviceOptions& options, juce::String& script, bool& exitOnEof)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto hasValue = i + 1 < argc;
        const auto value = hasValue ? juce::String (argv[i + 1]) : juce::String();
        const auto takesValue = arg == "--bind-address" || arg == "--announce" || arg == "--announce-hex" ||
                                arg == "--announce-count" || arg == "--reply-host" || arg == "--script" ||
                                arg == "--keep-uploads";

        if (takesValue && ! hasValue)
            return false;

        if (arg == "--bind-address")
            options.bindAddress = value;
        else if (arg == "--announce")
            options.announce = value;
        else if (arg == "--announce-hex")
        {
            // Needs an even number of hex digits; "3132" gives two bytes.
            if (value.length() % 2 != 0 || ! value.containsOnly ("0123456789abcdefABCDEF"))
                return false;

            options.announceBytes.loadFromHexString (value);
            options.hasAnnounceBytes = true;
        }
        else if (arg == "--announce-count")
        {
            // A count of 0 passes the check; digits-only text can never be negative.
            options.announceCount = value.getIntValue();

            if (! value.containsOnly ("0123456789") || value.isEmpty())
                return false;
        }
        else if (arg == "--reply-host")
            options.replyHost = value;
        else if (arg == "--script")
            script = value;
        else if (arg == "--keep-uploads")
        {
            // The block writer files into the home folder's Music folder.
            const auto home = juce::File::getCurrentWorkingDirectory().getChildFile (value);

            // These run while the options are parsed: they create HOME/Music, with HOME taken
            // relative to the working directory, and set HOME for the whole process.
            if (! home.getChildFile ("Music").createDirectory() ||
                setenv ("HOME", home.getFullPathName().toRawUTF8(), 1) != 0)
                return false;

            options.keepUploads = true;
        }
        else if (arg == "--no-discovery")
            options.discovery = false;
        else if (arg == "--silent-heartbeat")
            options.silentHeartbeat = true;
        else if (arg == "--exit-on-eof")
            exitOnEof = true;
        else
            return false;

        // Skips the value this option has just consumed.
        if (takesValue)
            ++i;
    }

    return true;
}

// Reads standard input line by line without blocking, so that a stop
// signal ends the program at once. False at the end of input.
class InputLines
{
public:
    // Returns complete lines first. At end of input it returns any unterminated rest as a final
    // line, then false. The 100 ms poll means the stop flag is checked at least that often.
    bool next (juce::String& line)
    {
        while (! stopRequested)
        {
            const auto newline = pending.find ('\n');

            if (newline != std::string::npos)
            {
                line = juce::String::fromUTF8 (pending.data(), (int)newline);
                pending.erase (0, newline + 1);
                return true;
            }

            if (ended)
            {
                if (pending.empty())
                    return false;

                line = juce::String::fromUTF8 (pending.data(), (int)pending.size());
                pending.clear();
                return true;
            }

            pollfd input{STDIN_FILENO, POLLIN, 0};

            // A timeout or an interrupted poll goes back to check the stop flag.
            if (poll (&input, 1, 100) <= 0)
                continue;

            char buffer[4096];
            const auto n = read (STDIN_FILENO, buffer, sizeof (buffer));

            if (n > 0)
                pending.append (buffer, (size_t)n);
            else if (n == 0 || errno != EINTR)
                ended = true;
        }

        return false;
    }

private:
    // Bytes read but not yet split into lines. Lines are split only at '\n' bytes, so a UTF-8
    // character is never cut in two.
    std::string pending;
    bool ended = false;
};
} // namespace

// Exit codes: 1 for bad options or an unreadable script, 2 when a bind fails, 0 otherwise. Script
// lines run before standard input, and a "quit" anywhere skips everything after it.
int main (int argc, char** argv)
{
    SimDeviceOptions options;
    juce::String scriptFile;
    auto exitOnEof = false;

    if (! parseOptions (argc, argv, options, scriptFile, exitOnEof))
    {
        std::cerr << usage;
        return 1;
    }

    juce::StringArray scriptLines;

    // Relative script paths are resolved against the working directory.
    if (scriptFile.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (scriptFile);

        if (! file.existsAsFile())
        {
            std::cerr << "simdevice: cannot read " << file.getFullPathName() << "\n";
            return 1;
        }

        file.readLines (scriptLines);
    }

    installSignalHandlers();
    juce::ScopedJuceInitialiser_GUI juce;

    {
        SimDevice device (options, stopRequested);

        if (const auto failedPort = device.start(); failedPort != 0)
        {
            // A failed loopback bind, reported as -1, prints as "BIND-FAILED 0".
            SimDevice::printLine ("BIND-FAILED " + juce::String (juce::jmax (0, failedPort)));
            return 2;
        }

        // Printed only once every socket is bound, so a test can start sending as soon as it sees
        // it.
        SimDevice::printLine ("READY");

        auto keepGoing = true;

        for (const auto& line : scriptLines)
            if (keepGoing && ! stopRequested)
                keepGoing = device.runLine (line);

        InputLines input;
        juce::String line;

        while (keepGoing && input.next (line))
            keepGoing = device.runLine (line);

        // By default the device lives on after its input ends, so that it can
        // run in the background until a test stops it.
        while (keepGoing && ! exitOnEof && ! stopRequested)
            juce::Thread::sleep (50);
    }

    // Runs while the JUCE initialiser is still alive, releasing any objects registered for
    // deletion at shutdown.
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
