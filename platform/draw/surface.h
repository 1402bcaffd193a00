// Inside the layer: the pixels of the top-level windows, which GDI draws into and the
// displays show (the desktop display on the screen, snap as a PNG file). The window
// manager hands them out by window (platform/user/window_surface.h).
#pragma once

#include "platform/winapi.h"

#include <cstdint>
#include <vector>

// The client area of a top-level window as 32-bit pixels, 0x00RRGGBB, rows top to bottom.
// The frame and caption are the desktop's to draw; every child window, its border and
// its client area included, lies inside this surface.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Grows whenever the pixels or the size may have changed (drawing, the caret put on or
    // taken off, a resize): a display need not copy a surface whose version it has shown.
    uint64_t version = 0;
};

// Writes a surface as an 8-bit RGB PNG file; false when it cannot (an empty surface, a
// path that cannot be written, a full disk), with errno saying why (0 for an empty
// surface). A file made for it is then removed again; a file that was there before is
// written in place and never removed, whatever it is.
bool WriteSurfacePng(const Surface& surface, const char* path);
