// The surfaces of the top-level windows handed out by window: sized to the client area,
// the caret laid on them, and written out as snapshots.
#include "platform/user/window_surface.h"
#include "platform/draw/draw_target.h"
#include "platform/user/window_manager.h"

namespace {

// The root's surface size, or false when the handle is no top-level window.
bool RootSize(HWND root, int* width, int* height) {
    WindowDrawArea area;
    if (!root || !WmWindowDrawArea(root, false, &area) || area.root != root)
        return false;
    *width = area.rootWidth;
    *height = area.rootHeight;
    return true;
}

} // namespace

const Surface* WindowSurface(HWND topLevel) {
    int width, height;
    if (!RootSize(topLevel, &width, &height))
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
