#pragma once

// Sends what is queued for the window system (a new mouse cursor, say) out
// at once, for the times the message loop is held and would not do it.
void flushWindowSystem();
