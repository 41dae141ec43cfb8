#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/WindowQueueWake.h"
#include "tests/support/MessagePump.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
// The pointer of the X server, driven through a connection of its own (as
// xdotool does), with the test extension loaded at run time. The server has
// one pointer for all the suite's tests, which run side by side: a test that
// drives it has it alone (a lock per display, held while this lives), or
// one test's click could land in another's window.
class ServerPointer
{
public:
    ServerPointer()
    {
        const auto name =
            juce::String ("/tmp/.harmoset-pointer-") +
            juce::SystemStats::getEnvironmentVariable ("DISPLAY", "none").retainCharacters ("0123456789.");
        turn = ::open (name.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);

        if (turn < 0 || ::flock (turn, LOCK_EX) != 0)
            return;

        x11 = dlopen ("libX11.so.6", RTLD_NOW);
        xtst = dlopen ("libXtst.so.6", RTLD_NOW);

        if (x11 == nullptr || xtst == nullptr)
            return;

        openDisplay = reinterpret_cast<void* (*)(const char*)> (dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XCloseDisplay"));
        sync = reinterpret_cast<int (*) (void*, int)> (dlsym (x11, "XSync"));
        raiseWindow = reinterpret_cast<int (*) (void*, unsigned long)> (dlsym (x11, "XRaiseWindow"));
        motion = reinterpret_cast<int (*) (void*, int, int, int, unsigned long)> (dlsym (xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<int (*) (void*, unsigned, int, unsigned long)> (dlsym (xtst, "XTestFakeButtonEvent"));

        if (openDisplay && closeDisplay && sync && raiseWindow && motion && button)
            display = openDisplay (nullptr);
    }

    ~ServerPointer()
    {
        if (display != nullptr)
            closeDisplay (display);

        if (turn >= 0)
            ::close (turn);
    }

    bool isOpen() const { return display != nullptr; }

    // Puts a window above every other (with no window manager, asking the
    // framework to bring it to the front does nothing).
    void raise (juce::Component& c)
    {
        raiseWindow (display, (unsigned long)(juce::pointer_sized_int)c.getWindowHandle());
        sync (display, 0);
    }

    void moveTo (juce::Point<int> p)
    {
        motion (display, -1, p.x, p.y, 0);
        sync (display, 0);
    }

    // A press or a release alone: one event; returns once the server has sent it.
    void pressButton (bool down)
    {
        button (display, 1, down ? 1 : 0, 0);
        sync (display, 0);
    }

    // Returns once the server has handled the click and sent its events.
    void clickAt (juce::Point<int> p)
    {
        motion (display, -1, p.x, p.y, 0);
        button (display, 1, 1, 0);
        button (display, 1, 0, 0);
        sync (display, 0);
    }

private:
    int turn = -1;
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    int (*sync) (void*, int) = nullptr;
    int (*raiseWindow) (void*, unsigned long) = nullptr;
    int (*motion) (void*, int, int, int, unsigned long) = nullptr;
    int (*button) (void*, unsigned, int, unsigned long) = nullptr;
};

// A window that counts what reaches it and never repaints: a repaint brings
// events of its own, which would wake the loop for a lone one.
class PressCounter : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }

    int presses = 0, releases = 0;
};
} // namespace

// Needs a display (the suite runs under Xvfb). The click reaches the
// application's connection while a posted message (not the handler of the
// connection) asks the server where the pointer is, as the framework's
// timers do: that reply brings the click along into the client library's
// queue. Nothing else is sent to the window afterwards, so the click is
// handled only if the message loop learns of it without more traffic.
TEST (WindowQueueWake, AClickReadAlongWithAReplyIsHandledAtOnce)
{
    ServerPointer pointer;
    ASSERT_TRUE (pointer.isOpen()) << "no X test extension";

    WindowQueueWake wake;
    ASSERT_TRUE (wake.isActive());

    juce::TextButton button ("Measure");
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    // The suite's X server is shared: other tests' windows open centred, so
    // the button keeps to the screen's bottom right corner, and is raised
    // above them before each click.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    button.setBounds (screen.getRight() - 100, screen.getBottom() - 40, 90, 30);
    button.addToDesktop (0);
    button.setVisible (true);
    pumpMessages (300);

    pointer.moveTo (button.getScreenBounds().getCentre());
    pumpMessages (300); // the pointer's entry, and the repaint it brings

    for (int round = 1; round <= 3; ++round)
    {
        pointer.raise (button);
        pumpMessages (50);

        // The pointer is moved again each time: the suite's X server is shared.
        juce::MessageManager::callAsync (
            [&pointer, &button]
            {
                pointer.clickAt (button.getScreenBounds().getCentre());
                juce::Desktop::getMousePosition();
            });

        const auto end = juce::Time::getMillisecondCounter() + 1000;

        while (clicks < round && juce::Time::getMillisecondCounter() < end)
            pumpMessages (10);

        ASSERT_EQ (clicks, round) << "the click stayed in the library's queue";
        pumpMessages (300); // the button's own repaint and release
    }
}

// Each round brings one event alone into the library's queue, as above: a
// press, then a release, and again. The loop must learn of each by itself;
// a wake for every other event only, or none while a single one waits,
// leaves one of them unhandled.
TEST (WindowQueueWake, ALoneEventReadAlongWithAReplyIsHandledAtOnce)
{
    ServerPointer pointer;
    ASSERT_TRUE (pointer.isOpen()) << "no X test extension";

    WindowQueueWake wake;
    ASSERT_TRUE (wake.isActive());

    PressCounter target;
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    target.setBounds (screen.getRight() - 100, screen.getBottom() - 40, 90, 30);
    target.setOpaque (true);
    target.addToDesktop (0);
    target.setVisible (true);
    pumpMessages (300);

    pointer.raise (target);
    pointer.moveTo (target.getScreenBounds().getCentre());
    pumpMessages (300); // the pointer's entry

    for (int round = 1; round <= 4; ++round)
    {
        const auto down = round % 2 == 1;
        SCOPED_TRACE (juce::String (down ? "press " : "release ") + juce::String ((round + 1) / 2));

        juce::MessageManager::callAsync (
            [&pointer, down]
            {
                pointer.pressButton (down);
                juce::Desktop::getMousePosition();
            });

        const auto handled = [&target, round] { return target.presses + target.releases == round; };
        const auto end = juce::Time::getMillisecondCounter() + 1000;

        while (! handled() && juce::Time::getMillisecondCounter() < end)
            pumpMessages (10);

        ASSERT_TRUE (handled()) << "the event stayed in the library's queue";
        pumpMessages (100);
    }
}
