// Requests that the program's thread carries out while it waits for input: closing the
// program's windows, asked from any thread (one that waits for signals, say), and commands
// for the program's window, asked before that window exists.
#pragma once

#include "platform/winapi.h"

#include <vector>

// Safe from any thread: every shown top-level window with a caption is asked to close,
// as its close box asks; when none is shown yet, the first one that is shown.
void RequestSdlClose();

// The program's thread: once a top-level window with a caption is shown, it is sent
// WM_COMMAND with this identifier (notification code 0, no sender).
void SendCommandWhenShown(WORD id);

// For the display: SDL's event queue is up (after SDL_Init) or about to go (before SDL_Quit).
void SdlRequestQueueOpen(bool open);

// For the display: sends the commands that are due and returns the windows to close.
std::vector<HWND> TakeSdlRequests();
