// The keyboard focus, the active window and the mouse capture.
#include "platform/user/window_manager.h"

#include <algorithm>

namespace {

// std::rotate moves the window to the front and keeps the others in order: [A, B, C] with C gives
// [C, A, B]. A window not in the list leaves it unchanged.
void BringToTop(HWND window) {
    auto& tops = Wm().topLevels;
    auto found = std::find(tops.begin(), tops.end(), window);
    if (found != tops.end())
        std::rotate(tops.begin(), found, found + 1);
}

// A window being destroyed, hidden, disabled or minimised is passed over.
bool CanTakeActivation(const Window& record) {
    return !record.destroying && (record.style & WS_VISIBLE) && !(record.style & WS_DISABLED) &&
           !(record.style & WS_MINIMIZE);
}

} // namespace

// wm.focus is updated before WM_KILLFOCUS is sent, so GetFocus called while the old window handles
// it already names the new one. WM_SETFOCUS names the previous window only if it still exists.
void WmSetFocusWindow(HWND window) {
    WindowManager& wm = Wm();
    HWND previous = wm.focus;
    if (previous == window)
        return;
    wm.focus = window;
    if (WmFind(previous))
        SendMessageA(previous, WM_KILLFOCUS, (WPARAM)window, 0);
    // The old focus window may have moved the focus elsewhere meanwhile.
    if (wm.focus != window || !WmFind(window))
        return;
    SendMessageA(window, WM_SETFOCUS, (WPARAM)(WmFind(previous) ? previous : nullptr), 0);
    // A window that passed the focus on at once never had it.
    if (wm.focus == window && WmFind(window))
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, CHILDID_SELF);
}

// The old window is deactivated, the new one becomes active and moves to the front of topLevels,
// hears WM_ACTIVATE, and only then is the focus settled. SetFocus passes giveFocus false and
// places the focus itself.
void WmActivate(HWND window, int how, bool giveFocus) {
    WindowManager& wm = Wm();
    HWND previous = wm.active;
    if (previous == window)
        return;
    if (window && !WmFind(window))
        return;
    if (WmFind(previous)) {
        // The high word of wParam tells the receiver whether the window is minimised.
        WPARAM state = MAKEWPARAM(WA_INACTIVE, IsIconic(previous) ? 1 : 0);
        SendMessageA(previous, WM_ACTIVATE, state, (LPARAM)window);
    }
    // The old window's handler may have destroyed the target; activation then goes to nothing.
    if (window && !WmFind(window))
        window = nullptr;
    wm.active = window;
    // Before the window hears of it: its activation gives the focus, which comes second.
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
    if (window) {
        BringToTop(window);
        WPARAM state = MAKEWPARAM(how, IsIconic(window) ? 1 : 0);
        SendMessageA(window, WM_ACTIVATE, state, (LPARAM)(WmFind(previous) ? previous : nullptr));
    }
    // The function stops here if a handler activated some other window meanwhile.
    if (!giveFocus || wm.active != window)
        return;
    // The default handling of WM_ACTIVATE normally gave the focus already.
    if (window == nullptr)
        WmSetFocusWindow(nullptr);
    else if (!WmIsInTree(window, wm.focus))
        WmSetFocusWindow(window);
}

// The first suitable window in topLevels order is chosen, skipping window itself and windows whose
// owner lies in window's tree. With none left, nothing is active and the focus is cleared.
void WmActivateOther(HWND window) {
    for (HWND top : Wm().topLevels) {
        Window* record = WmFind(top);
        if (top != window && record && CanTakeActivation(*record) &&
            !WmIsInTree(window, record->owner)) {
            WmActivate(top, WA_ACTIVE, true);
            return;
        }
    }
    WmActivate(nullptr, WA_INACTIVE, true);
}

HWND WINAPI SetFocus(HWND window) {
    WindowManager& wm = Wm();
    HWND previous = WmFind(wm.focus) ? wm.focus : nullptr;
    if (window == nullptr) {
        WmSetFocusWindow(nullptr);
        return previous;
    }
    if (!WmFind(window))
        return nullptr;
    if (window == wm.focus)
        return previous;
    // A window inside a minimised or disabled window cannot take the focus.
    for (Window* record = WmFind(window); record; record = WmFind(record->parent)) {
        if (record->style & (WS_MINIMIZE | WS_DISABLED))
            return nullptr;
    }
    HWND top = WmRoot(window);
    // The top-level window is activated without giving focus, so the focus lands on the requested
    // window. This fails if activation destroyed that window or a handler activated another one.
    if (top != wm.active) {
        WmActivate(top, WA_ACTIVE, false);
        if (!WmFind(window) || wm.active != top)
            return nullptr;
    }
    WmSetFocusWindow(window);
    return previous;
}

HWND WINAPI GetFocus(void) {
    // A handle to a window that no longer exists is reported as null.
    return WmFind(Wm().focus) ? Wm().focus : nullptr;
}

HWND WINAPI GetActiveWindow(void) {
    return WmFind(Wm().active) ? Wm().active : nullptr;
}

HWND WINAPI SetActiveWindow(HWND window) {
    HWND previous = GetActiveWindow();
    if (window == nullptr) {
        WmActivate(nullptr, WA_INACTIVE, true);
        return previous;
    }
    Window* record = WmFind(window);
    if (!record)
        return nullptr;
    // A child window is not activated, and the call reports the current active window.
    if (!WmIsTopLevel(*record))
        return previous; // only top-level windows are activated
    WmActivate(window, WA_ACTIVE, true);
    return previous;
}

HWND WINAPI SetCapture(HWND window) {
    WindowManager& wm = Wm();
    HWND previous = WmFind(wm.capture) ? wm.capture : nullptr;
    if (window != nullptr && !WmFind(window))
        return nullptr;
    if (previous == window)
        return previous;
    // The capture is changed before WM_CAPTURECHANGED, whose lParam names the new capture window.
    wm.capture = window;
    if (previous)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, (LPARAM)window);
    return previous;
}

BOOL WINAPI ReleaseCapture(void) {
    WindowManager& wm = Wm();
    HWND previous = wm.capture;
    // The capture is cleared even when there was none, and TRUE is returned in every case; the
    // message goes only to a window that still exists.
    wm.capture = nullptr;
    if (WmFind(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture(void) {
    return WmFind(Wm().capture) ? Wm().capture : nullptr;
}

void WmReleaseCaptureIfIn(HWND window) {
    // The capture is released when it is held by window or any window in its tree.
    if (WmIsInTree(window, Wm().capture))
        ReleaseCapture();
}
