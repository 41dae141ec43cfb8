// The window system's own calls are needed here.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "app/WindowQueueWake.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <array>
#include <atomic>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The wire form of an event is the protocol's xEvent; only its first byte
// (the type) is read here, so it stays opaque.
using WireToEvent = int (*) (::Display*, ::XEvent*, void*);
using SetWireToEvent = WireToEvent (*) (::Display*, int, WireToEvent);
using EventsQueued = int (*) (::Display*, int);

// Event types are 7 bits on the wire (the top bit marks a sent event).
constexpr int firstEventType = 2, eventTypes = 128;

// The library calls the hook as a plain function, so what it needs is here;
// there is one display and one of these at a time.
std::array<WireToEvent, eventTypes> previous{};
std::atomic<int> wakeWrite{-1};
std::atomic<bool> wakePending{false};
SetWireToEvent setWireToEvent = nullptr;
EventsQueued eventsQueued = nullptr;

// Runs wherever an event is read, with the library's lock held: it only
// converts the event as before and writes one byte to wake the loop.
int takeFromWire (::Display* display, ::XEvent* event, void* wire)
{
    const auto type = *static_cast<const unsigned char*> (wire) & 0x7f;
    const auto kept = previous[(size_t)type](display, event, wire);

    if (! wakePending.exchange (true))
    {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write (wakeWrite.load(), &byte, 1);
    }

    return kept;
}

::Display* frameworkDisplay (juce::XWindowSystem* windowSystem)
{
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

WindowQueueWake::WindowQueueWake()
{
    auto* display = frameworkDisplay (juce::XWindowSystem::getInstance());

    if (display == nullptr || wakeWrite.load() >= 0)
        return;

    // The framework has loaded the library already; this only finds it.
    auto* library = ::dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);

    if (library == nullptr)
        return;

    setWireToEvent = reinterpret_cast<SetWireToEvent> (::dlsym (library, "XESetWireToEvent"));
    eventsQueued = reinterpret_cast<EventsQueued> (::dlsym (library, "XEventsQueued"));
    ::dlclose (library);

    int ends[2];

    if (setWireToEvent == nullptr || eventsQueued == nullptr || ::pipe2 (ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;

    wakeRead = ends[0];
    wakeWrite = ends[1];
    const auto connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);

    juce::LinuxEventLoop::registerFdCallback (wakeRead,
                                              [display, connection] (int fd)
                                              {
                                                  char bytes[64];

                                                  while (::read (fd, bytes, sizeof (bytes)) > 0)
                                                  {
                                                  }

                                                  wakePending = false;

                                                  // The framework's own handler takes every queued event, as when
                                                  // the connection is readable.
                                                  if (eventsQueued (display, QueuedAlready) > 0)
                                                      juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
                                                          connection);
                                              });

    juce::XWindowSystemUtilities::ScopedXLock lock;

    for (int type = firstEventType; type < eventTypes; ++type)
        previous[(size_t)type] = setWireToEvent (display, type, takeFromWire);

    active = true;
}

WindowQueueWake::~WindowQueueWake()
{
    if (! active)
        return;

    if (auto* display = frameworkDisplay (juce::XWindowSystem::getInstanceWithoutCreating()))
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;

        // A type an extension has taken over since keeps its new converter.
        for (int type = firstEventType; type < eventTypes; ++type)
            if (const auto current = setWireToEvent (display, type, previous[(size_t)type]); current != takeFromWire)
                setWireToEvent (display, type, current);
    }

    juce::LinuxEventLoop::unregisterFdCallback (wakeRead);
    ::close (wakeRead);
    ::close (wakeWrite.exchange (-1));
    wakePending = false;
}

#else

WindowQueueWake::WindowQueueWake() = default;
WindowQueueWake::~WindowQueueWake() = default;

#endif
