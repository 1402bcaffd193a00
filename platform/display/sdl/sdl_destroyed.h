// Inside the desktop display: windows that something outside the program destroyed.
#pragma once

#include <SDL.h>

#include <vector>

// The desktop's own id of an SDL window (an X window's); 0 when it has none.
unsigned long DesktopIdOf(SDL_Window* window);

// From SDL's start to its end: notes the desktop's word that one of its windows is gone,
// which SDL does not pass on. On X any program may destroy any window (xdotool's
// windowclose does); SDL would go on as if the window were still there.
void WatchDestroyedWindows(bool watch);

// What the watch does with each event as SDL queues it: the desktop's word that a window
// is gone is noted and kept in the queue, so that a display waiting for input wakes; the
// desktop's other messages are dropped (false), its key reports noted first
// (sdl_desktop_keys.h); every other event is kept.
bool NoteDestroyedWindow(const SDL_Event& event);

// The ids of the desktop windows destroyed since the last call, oldest first.
std::vector<unsigned long> TakeDestroyedWindows();

// Destroys an SDL window whose desktop window is already gone. SDL first hides a window
// that it takes for shown and waits for the desktop to report it unmapped, which the
// desktop never does for a window that no longer exists; that report is queued for it.
void ForgetDestroyedWindow(SDL_Window* window);
