#pragma once

#include <juce_osc/juce_osc.h>

// The simulated device's text side, kept free of sockets so that it reads
// plainly: splitting script lines, turning typed tokens into message
// arguments and block bytes, and the one-line form in which received
// messages are printed for the tests that drive it.
namespace ScriptLine
{
// Address pattern of every device message, both ways.
inline constexpr const char* devicePattern = "/juce/rotaryknob";

// Splits a line at white space; a token s:"..." keeps its spaces and loses
// its quotes.
juce::StringArray tokenise (const juce::String& line);

// "L,E" or "LE" (also "4,8") to the two letters; empty when malformed.
juce::String parseLetters (const juce::String& text);

// Appends one typed argument (i:5, f:-3.5, s:text) to the message.
juce::Result addArgument (const juce::String& token, juce::OSCMessage& message);

// Appends the bytes of one block word: i:170 (int32), f:1.5 (float32),
// x:AABB (raw bytes), z:N (N zero bytes), r:N (N bytes 0, 1, ... 255, 0, ...).
// Every int32 and float32 is little-endian, as the device sends them.
juce::Result appendBlockWord (const juce::String& token, juce::MemoryBlock& block);

void appendInt32 (juce::MemoryBlock& block, juce::int32 value);
void appendFloat32 (juce::MemoryBlock& block, float value);

// The 5600 data bytes of a plausible measured result: 700 magnitudes
// around 1.0, then 700 frequencies spaced logarithmically from 20 Hz to 20 kHz.
juce::MemoryBlock synthResultData();

// "RECV LV i:7 f:-3.5", "RECV BLOB 1024 1 2 3 4", "RECV OTHER /x ifs".
juce::String describe (const juce::OSCMessage& message);

// The letters of a device command ("LV"), "BLOB" for a data block, else "".
juce::String lettersOf (const juce::OSCMessage& message);

// Shortest text that reads back as the same float.
juce::String formatFloat (float value);
} // namespace ScriptLine
