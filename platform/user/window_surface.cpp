// The surfaces of the top-level windows handed out by window: sized to the client area,
// the caret laid on them, and written out as snapshots.
#include "platform/user/window_surface.h"
#include "platform/draw/draw_target.h"
#include "platform/user/window_manager.h"

const Surface* WindowSurface(HWND topLevel) {
    int width, height;
    if (!SurfaceSizeOf(topLevel, &width, &height))
        return nullptr;
    const Surface* surface = SurfaceSized(topLevel, width, height);
    SurfaceShowCaret(topLevel);
    return surface;
}

bool SnapWindowPng(HWND topLevel, const char* path) {
    if (!path || !WindowSurface(topLevel))
        return false;
    PaintPendingWindows();
    const Surface* surface = WindowSurface(topLevel);
    return surface && WriteSurfacePng(*surface, path);
}
