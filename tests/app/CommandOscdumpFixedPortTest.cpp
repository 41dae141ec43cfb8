/*
 * Starts liblo's oscdump listening on UDP port 9001, sends four commands through the shared
 * sendCommand to loopback, then stops oscdump and checks each printed line's address, type tags
 * and arguments. In the channel-mode line, the last int is 83, the character code of the 'S'
 * passed in.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"

// Decodes what the sender puts on the wire with liblo's oscdump, an OSC
// implementation that shares nothing with the framework's.
TEST (CommandWithOscdump, AnIndependentDecoderReadsTheMessages)
{
    const juce::File oscdump ("/usr/bin/oscdump");
    ASSERT_TRUE (oscdump.existsAsFile()) << "liblo-tools must be installed";

    juce::ChildProcess dump;
    ASSERT_TRUE (dump.start (juce::StringArray{oscdump.getFullPathName(), "-L", "9001"}));
    // oscdump needs time to bind its port before anything is sent.
    juce::Thread::sleep (400); // let it bind

    sendCommand.setCurrentIpAddr ("127.0.0.1");
    sendCommand.sendLVCommand (7, -3.5f);
    sendCommand.sendChannelMode ('S');
    juce::String name ("Booth");
    sendCommand.sendUnitName (name);
    sendCommand.sendNetStatus();
    // The empty address leaves the shared sender with no target for the tests that follow.
    sendCommand.setCurrentIpAddr ({});

    juce::Thread::sleep (400);
    // oscdump keeps running until it is stopped, so it is killed before its output is read.
    dump.kill();
    const auto lines = juce::StringArray::fromLines (dump.readAllProcessOutput().trim());

    ASSERT_EQ (lines.size(), 4) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].endsWith ("/juce/rotaryknob iiif 76 86 7 -3.500000")) << lines[0];
    EXPECT_TRUE (lines[1].endsWith ("/juce/rotaryknob iii 77 68 83")) << lines[1];
    EXPECT_TRUE (lines[2].endsWith ("/juce/rotaryknob iis 85 78 \"Booth\"")) << lines[2];
    EXPECT_TRUE (lines[3].endsWith ("/juce/rotaryknob ii 78 83")) << lines[3];
}
