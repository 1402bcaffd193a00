// SIGTERM, SIGINT and SIGHUP as a request to close the program's window.
#pragma once

// Blocks the three signals in the calling thread, and so in every thread it starts later,
// and waits for them on a thread of its own: the first calls requestClose there (which
// must be safe to call from any thread). Further signals wait for that close, until
// patience seconds have passed since it was asked for: one that comes later ends the
// process at once, as the signal would have without this. Call it before any other thread
// is started; false when the waiting thread cannot be started (the signals then keep their
// default action).
bool CloseOnSignals(void (*requestClose)(), double patience = 5.0);
