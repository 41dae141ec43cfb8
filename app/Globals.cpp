#include "app/Globals.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Discovery's failures are told in a box of their own.
Command
    sendCommand ([] (const juce::String& what)
                 { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, what, "aa", "OK"); });
juce::WaitableEvent waitAbleEvent (false);
juce::WaitableEvent waitFftEvent (false);
