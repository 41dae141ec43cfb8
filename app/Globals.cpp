#include "app/Globals.h"

Command sendCommand;
juce::WaitableEvent waitAbleEvent (false);
juce::WaitableEvent waitFftEvent (false);
