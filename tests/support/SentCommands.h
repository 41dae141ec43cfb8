#pragma once

#include "tests/support/MessagePump.h"
#include "tests/support/UdpListener.h"

#include <cmath>

// A device message as a short line, the letters and then the arguments that
// follow them: "ML 190", "LV 1 -3.5", "MD 83". Whole floats print without
// decimals, so a table of expected commands reads like the protocol.
inline juce::String describeCommand (const DecodedMessage& m)
{
    auto line = m.letters();

    for (size_t i = 2; i < m.args.size(); ++i)
    {
        const auto& a = m.args[i];
        line << ' ';

        if (a.type == 'i')
            line << a.i;
        else if (a.type == 'f')
            line << (std::floor (a.f) == a.f ? juce::String ((int)a.f) : juce::String (a.f, 2));
        else if (a.type == 's')
            line << a.s.quoted();
        else
            line << "blob" << (int)a.b.getSize();
    }

    return line;
}

// Runs the message loop so posted notifications send, then collects what
// reached the listener. Only the letters asked for are kept (e.g. "FO AP"),
// so traffic of other panels and the watchdog's heartbeats stay out.
inline juce::StringArray sentCommands (UdpListener& device, const juce::String& lettersOfInterest, int pumpMs = 50)
{
    pumpMessages (pumpMs);
    const auto wanted = juce::StringArray::fromTokens (lettersOfInterest, false);
    juce::StringArray lines;

    for (const auto& m : device.drain())
        if (wanted.contains (m.letters()))
            lines.add (describeCommand (m));

    return lines;
}
