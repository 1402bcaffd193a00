// How the desktop display waits for input, when something else must be served meanwhile
// on the program's thread (an accessibility layer's messages, say).
#pragma once

// wait sleeps until the X connection's descriptor has input, milliseconds pass or wake is
// called, serving its own sources meanwhile; wake is safe from any thread.
struct SdlWaiter {
    void (*wait)(int descriptor, int milliseconds);
    void (*wake)();
};

// Installs the waiter (nullptr: SDL's own wait). The caller keeps it alive.
void SetSdlWaiter(const SdlWaiter* waiter);
const SdlWaiter* CurrentSdlWaiter();
// Wakes the waiter, if there is one; safe from any thread.
void WakeSdlWaiter();
