// The window system's own calls are needed here.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "app/DisplayLossExit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <unistd.h>

namespace
{
// The library calls its handler as a plain function.
std::function<void()> onLoss;
XIOErrorHandler previous = nullptr;

int connectionBroken (::Display*)
{
    if (onLoss)
        onLoss();

    ::_exit (DisplayLossExit::exitCode);
}
} // namespace

DisplayLossExit::DisplayLossExit (std::function<void()> ending)
{
    auto* windowSystem = juce::XWindowSystem::getInstance();

    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr || onLoss)
        return;

    onLoss = std::move (ending);
    previous = juce::X11Symbols::getInstance()->xSetIOErrorHandler (connectionBroken);
    watching = true;
}

DisplayLossExit::~DisplayLossExit()
{
    if (! watching)
        return;

    // Only where nobody has set another since.
    auto* symbols = juce::X11Symbols::getInstance();

    if (const auto current = symbols->xSetIOErrorHandler (previous); current != connectionBroken)
        symbols->xSetIOErrorHandler (current);

    onLoss = nullptr;
}

#else

DisplayLossExit::DisplayLossExit (std::function<void()>) {}
DisplayLossExit::~DisplayLossExit() = default;

#endif
