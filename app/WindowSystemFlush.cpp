// The window system's own calls are needed for the flush.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "app/WindowSystemFlush.h"

#include <juce_gui_basics/juce_gui_basics.h>

void flushWindowSystem()
{
#if JUCE_LINUX
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
            juce::X11Symbols::getInstance()->xFlush (display);
#endif
}
