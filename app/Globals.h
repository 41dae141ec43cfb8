#pragma once

#include "link/Command.h"

// Built before main, in this order, and living for the whole run.
extern Command sendCommand;
extern juce::WaitableEvent waitAbleEvent; // heartbeat answered
extern juce::WaitableEvent waitFftEvent;  // new measured results in the cache files
