// Inside the desktop display: the keys as the X server reports them (keycode, keysym,
// modifier mask, time), which SDL's key events do not carry and screen readers need.
#pragma once

#include <SDL.h>

#include <string>

// A key as the X server reported it (see DesktopKey in platform/user/display.h, which this
// file cannot include beside Xlib: both name a Display).
struct NotedKey {
    bool press = true;
    unsigned keysym = 0;
    unsigned keycode = 0;
    unsigned modifiers = 0; // X's modifier mask
    unsigned time = 0;      // ms
    std::string text;       // UTF-8: what it types that one sees, or the keysym's name
};

// What the watch of the desktop's messages does with a key press or release: notes it and
// drops the message (true); false for any other event.
bool NoteDesktopKey(const SDL_Event& event);

// The desktop's report of the key press (or release) that SDL's next key event stands for,
// oldest first; false when there is none (a desktop other than X).
bool TakeDesktopKey(bool press, NotedKey* key);

// A key made from SDL's event where the desktop reported none: its keysym where it is a
// Latin-1 character, its scancode, SDL's modifiers as X's mask.
NotedKey DesktopKeyFromSdl(const SDL_KeyboardEvent& event);

// Forgets every noted key (SDL's start and end).
void ForgetDesktopKeys();
