// Single pixels: SetPixel and GetPixel.
#include "platform/draw/draw_target.h"

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
    DrawTarget target;
    if (!DrawTargetOf(dc, &target))
        return CLR_INVALID;
    // Outside the clipping, or with no surface, the call fails with CLR_INVALID and nothing
    // changes.
    POINT p = DrawToDevice(target, x, y);
    if (!target.surface || !DrawPixelInClip(target, p.x, p.y))
        return CLR_INVALID;
    DrawPixel(target, p.x, p.y, color);
    // The colour given is returned with its top byte cleared.
    return color & 0x00FFFFFF;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    DrawTarget target;
    if (!DrawTargetOf(dc, &target))
        return CLR_INVALID;
    POINT p = DrawToDevice(target, x, y);
    if (!target.surface || !DrawPixelInClip(target, p.x, p.y))
        return CLR_INVALID;
    const Surface& surface = *target.surface;
    // Device to surface pixels by the origin; the clip check above keeps the index inside the
    // surface.
    size_t sx = (size_t)((long long)p.x + target.origin.x);
    size_t sy = (size_t)((long long)p.y + target.origin.y);
    return ColorOfPixel(surface.pixels[sy * surface.width + sx]);
}
