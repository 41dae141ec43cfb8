#pragma once

// The message loop learns of window-system events only by the connection
// to the X server becoming readable. A call that waits for a reply from
// the server (asking where the pointer is, say) reads whatever events came
// before that reply into the client library's own queue; made outside the
// loop's handler of the connection (from a timer, a paint, another thread),
// it leaves a click there, unseen, until other traffic arrives. While one of
// these lives, every event the library takes off the connection wakes the
// loop, which hands what is queued to the framework's handler. No timer: it
// costs nothing while no event comes.
class WindowQueueWake
{
public:
    WindowQueueWake();
    ~WindowQueueWake();

    // False where there is no X display (or no hook could be set).
    bool isActive() const { return active; }

private:
    bool active = false;
    int wakeRead = -1;
};
