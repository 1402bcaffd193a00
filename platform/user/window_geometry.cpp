// Where windows are: frames, window and client rectangles, coordinate mapping, moving.
#include "platform/user/window_manager.h"

#include <algorithm>

namespace {

int Dpi() {
    // The current display's DPI, read on every call, so scaled metrics follow any change in it.
    return CurrentDisplay().Metrics().dpi;
}

// System metrics of the classic look at 96 dots per inch; the parts that hold text or
// pictures grow with the resolution, the frame lines do not.
int ScaledMetric(int at96) {
    // MulDiv rounds to the nearest integer: 19 at 120 DPI gives 23.75, so 24.
    return MulDiv(at96, Dpi(), 96);
}

void Translate(RECT& rect, int dx, int dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

} // namespace

int WINAPI GetSystemMetrics(int index) {
    DisplayMetrics screen = CurrentDisplay().Metrics();
    // Indices not listed here give 0.
    switch (index) {
    case SM_CXSCREEN:
        return screen.width;
    case SM_CYSCREEN:
        return screen.height;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return ScaledMetric(19);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return ScaledMetric(17);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return ScaledMetric(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
        return ScaledMetric(16);
    default:
        return 0;
    }
}

FrameInsets WmFrameInsets(DWORD style, DWORD exStyle) {
    // Only one frame kind counts, with a thick frame ahead of a dialog frame and both ahead of a
    // border; the edges are added on top. WS_CAPTION holds both WS_BORDER and WS_DLGFRAME, so a
    // caption without WS_THICKFRAME brings a 3-pixel dialog frame. Example: WS_CAPTION,
    // WS_THICKFRAME and WS_EX_CLIENTEDGE at 96 DPI give 4 + 2 = 6 on each side and 6 + 19 = 25 at
    // the top.
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        frame += GetSystemMetrics(SM_CXBORDER);
    FrameInsets insets{frame, frame, frame, frame};
    // Both caption bits must be set; WS_BORDER or WS_DLGFRAME alone adds no caption height.
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += GetSystemMetrics(SM_CYCAPTION);
    return insets;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr)
        return FALSE;
    FrameInsets insets = WmFrameInsets(style, exStyle);
    rect->left -= insets.left;
    // The menu bar adds its height to the top only.
    rect->top -= insets.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

// rect is in the parent's client coordinates, so the origins are added up the chain. A top-level
// window at (100,50) with insets 4 and 23 has its client corner at (104,73); a child at (10,10)
// without a frame has its client corner at (114,83).
POINT WmClientOrigin(const Window& window) {
    FrameInsets insets = WmFrameInsets(window.style, window.exStyle);
    POINT origin{window.rect.left + insets.left, window.rect.top + insets.top};
    if (Window* parent = WmFind(window.parent)) {
        POINT parentOrigin = WmClientOrigin(*parent);
        origin.x += parentOrigin.x;
        origin.y += parentOrigin.y;
    }
    return origin;
}

RECT WmClientRect(const Window& window) {
    FrameInsets insets = WmFrameInsets(window.style, window.exStyle);
    int width = window.rect.right - window.rect.left - insets.left - insets.right;
    int height = window.rect.bottom - window.rect.top - insets.top - insets.bottom;
    // Insets larger than the window give an empty client area, not a negative one.
    return RECT{0, 0, std::max(width, 0), std::max(height, 0)};
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    Window* record = WmFind(window);
    if (!record || rect == nullptr)
        return FALSE;
    *rect = WmClientRect(*record);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    Window* record = WmFind(window);
    if (!record || rect == nullptr)
        return FALSE;
    *rect = record->rect;
    // A child's rect is relative to its parent's client area and is moved by that corner; a
    // top-level rect is returned as stored.
    if (Window* parent = WmFind(record->parent)) {
        POINT origin = WmClientOrigin(*parent);
        Translate(*rect, origin.x, origin.y);
    }
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    Window* record = WmFind(window);
    if (!record || point == nullptr)
        return FALSE;
    // The client origin already adds up all ancestors, so this one offset converts the point.
    POINT origin = WmClientOrigin(*record);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    Window* record = WmFind(window);
    if (!record || point == nullptr)
        return FALSE;
    POINT origin = WmClientOrigin(*record);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    Window* record = WmFind(window);
    if (!record)
        return FALSE;
    RECT old = record->rect;
    // Negative sizes become 0, as in CreateWindowExA. If the result matches the current rectangle,
    // no message or invalidation happens at all.
    RECT now{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    bool moved = now.left != old.left || now.top != old.top;
    bool resized = now.right - now.left != old.right - old.left ||
                   now.bottom - now.top != old.bottom - old.top;
    if (!moved && !resized)
        return TRUE;
    record->rect = now;
    bool topLevel = WmIsTopLevel(*record);
    HWND parent = record->parent;
    // The display hears only of top-level moves; a child moves only within its parent's surface.
    if (topLevel)
        CurrentDisplay().WindowMoved(window, now);
    if (repaint) {
        WmInvalidate(window, nullptr, true);
        // old and now are both in the parent's client coordinates, so the parent repaints both the
        // area the child left and the area it now covers.
        if (parent) {
            WmInvalidate(parent, &old, true);
            WmInvalidate(parent, &now, true);
        }
    }
    // WM_MOVE carries the client corner relative to the parent's client corner, as at creation.
    if (moved) {
        POINT origin = WmClientOrigin(*record);
        if (Window* parentRecord = WmFind(parent)) {
            POINT parentOrigin = WmClientOrigin(*parentRecord);
            origin.x -= parentOrigin.x;
            origin.y -= parentOrigin.y;
        }
        SendMessageA(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    // The record is looked up again, because the WM_MOVE handler may have destroyed the window.
    if (resized && (record = WmFind(window)) != nullptr) {
        RECT client = WmClientRect(*record);
        WPARAM type = (record->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
        SendMessageA(window, WM_SIZE, type, MAKELPARAM(client.right, client.bottom));
    }
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (point == nullptr)
        return FALSE;
    *point = WmCursorPos();
    return TRUE;
}
