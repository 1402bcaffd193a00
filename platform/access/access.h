// The program's windows for screen readers on Linux: every window and control published to
// the desktop's accessibility stack (AT-SPI2) through ATK and its bridge, as the system's
// own controls are published on Windows.
#pragma once

// Starts publishing, unless NO_AT_BRIDGE=1 or there is no session bus. The session bus is
// asked for the accessibility bus without waiting for its answer: the bridge starts when
// the answer comes, while the program waits for input (AccessWait), so that a bus that
// does not answer never holds the window back. programName names the application.
// announce: after a step from field to field that recomputed, the program's main results
// are spoken (the program marks them with EVENT_OBJECT_LIVEREGIONCHANGED).
void StartAccess(const char* programName, bool announce);
// Stops the bridge and lets go of every object; safe when nothing was started.
void StopAccess();
// Whether the bridge is up (it started and the accessibility bus answered).
bool AccessPublished();

// The display's wait, serving the bridge meanwhile: sleeps until descriptor has input,
// milliseconds pass or AccessWake is called. AccessWake is safe from any thread.
void AccessWait(int descriptor, int milliseconds);
void AccessWake();
