// Showing, hiding, minimising and enabling windows.
#include "platform/user/window_manager.h"

namespace {

// Values outside the range from SW_HIDE to SW_SHOWDEFAULT make ShowWindow return FALSE without
// sending anything.
bool IsShowCommand(int command) {
    return command >= SW_HIDE && command <= SW_SHOWDEFAULT;
}

// These are the commands that bring a top-level window to activation. SW_SHOWMINIMIZED activates
// even though it minimises, while SW_MINIMIZE, SW_SHOWNA, SW_SHOWNOACTIVATE and SW_SHOWMINNOACTIVE
// do not.
bool Activates(int command) {
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        return true;
    default:
        return false;
    }
}

bool Minimizes(int command) {
    return command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
}

// These commands clear WS_MINIMIZE only when the window was minimised (see restore in ShowWindow).
// SW_SHOWMAXIMIZED also counts, so maximising a minimised window un-minimises it.
bool Restores(int command) {
    return command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWNOACTIVATE ||
           command == SW_SHOWDEFAULT || command == SW_SHOWMAXIMIZED;
}

// Hides a shown window: the activation passes on, the focus leaves it.
void Hide(HWND window) {
    // ShowWindow has just looked the window up again, so the record exists here.
    Window* record = WmFind(window);
    bool topLevel = WmIsTopLevel(*record);
    HWND parent = record->parent;
    record->style &= ~WS_VISIBLE;
    NotifyWinEvent(EVENT_OBJECT_HIDE, window, OBJID_WINDOW, CHILDID_SELF);
    if (topLevel) {
        CurrentDisplay().WindowShown(window, false, (record->style & WS_MINIMIZE) != 0);
        if (Wm().active == window)
            WmActivateOther(window);
        if (WmIsInTree(window, Wm().focus))
            WmSetFocusWindow(nullptr);
    } else {
        // A child's rect is in its parent's client coordinates, which is what WmInvalidate
        // expects. The parent repaints and erases the area the child uncovered.
        RECT area = record->rect;
        WmInvalidate(parent, &area, true);
        if (WmIsInTree(window, Wm().focus))
            SetFocus(parent);
    }
}

} // namespace

BOOL WINAPI ShowWindow(HWND window, int command) {
    Window* record = WmFind(window);
    if (!record || !IsShowCommand(command))
        return FALSE;
    bool wasVisible = (record->style & WS_VISIBLE) != 0;
    bool wasMinimized = (record->style & WS_MINIMIZE) != 0;
    bool topLevel = WmIsTopLevel(*record);

    // The return value is the visibility before the call. WM_SHOWWINDOW goes out first, and its
    // procedure may destroy the window, so the window is looked up again before it is hidden.
    if (command == SW_HIDE) {
        if (wasVisible) {
            SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
            if (WmFind(window))
                Hide(window);
        }
        return wasVisible;
    }

    if (!wasVisible) {
        SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
        // The window procedure may have destroyed the window during WM_SHOWWINDOW, so the record
        // pointer is fetched again.
        if ((record = WmFind(window)) == nullptr)
            return wasVisible;
    }
    // With SW_RESTORE on a window that is both minimised and maximised, restore is true and both
    // WS_MINIMIZE and WS_MAXIMIZE are cleared. With SW_SHOWMINIMIZED on a maximised window,
    // WS_MINIMIZE is set and WS_MAXIMIZE is kept.
    bool minimize = Minimizes(command);
    bool restore = wasMinimized && Restores(command);
    if (minimize)
        record->style |= WS_MINIMIZE;
    else if (restore)
        record->style &= ~WS_MINIMIZE;
    if (command == SW_SHOWMAXIMIZED)
        record->style |= WS_MAXIMIZE;
    else if (restore || command == SW_SHOWNORMAL || command == SW_RESTORE)
        record->style &= ~WS_MAXIMIZE;
    record->style |= WS_VISIBLE;
    bool minimized = (record->style & WS_MINIMIZE) != 0;
    // A repaint and the display's notice happen only when visibility or the minimised state
    // actually changed. Maximising a window that is already shown changes neither.
    if (!wasVisible || minimized != wasMinimized) {
        if (topLevel)
            CurrentDisplay().WindowShown(window, true, minimized);
        WmInvalidate(window, nullptr, true);
    }
    if (!wasVisible)
        NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_WINDOW, CHILDID_SELF);
    // Child windows stop here; focus and activation handling applies only to top-level windows.
    if (!topLevel)
        return wasVisible;

    // A minimised window keeps no focus: keys go to the active window itself.
    if (minimized && WmIsInTree(window, Wm().focus))
        WmSetFocusWindow(nullptr);
    // SW_MINIMIZE hands activation to another top-level window, whereas SW_SHOWMINIMIZED keeps or
    // takes activation through Activates.
    if (command == SW_MINIMIZE) {
        if (Wm().active == window)
            WmActivateOther(window);
    } else if (Activates(command)) {
        if (Wm().active != window) {
            WmActivate(window, WA_ACTIVE, true);
        } else if (restore && !WmIsInTree(window, Wm().focus)) {
            // Back from minimised while active: activated again, so that the window
            // takes the focus as it does on any activation.
            SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
            if (WmFind(window) && Wm().active == window && !WmIsInTree(window, Wm().focus))
                WmSetFocusWindow(window);
        }
    }
    return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND window) {
    Window* record = WmFind(window);
    if (!record)
        return FALSE;
    // Unlike the painting code, this counts a minimised window as visible. Only WS_VISIBLE on the
    // window and each of its ancestors matters.
    for (; record; record = WmFind(record->parent)) {
        if (!(record->style & WS_VISIBLE))
            return FALSE;
    }
    return TRUE;
}

BOOL WINAPI IsIconic(HWND window) {
    Window* record = WmFind(window);
    return record && (record->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call. WM_CANCELMODE goes out before
// WS_DISABLED is set, and each send is followed by a fresh lookup.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
    Window* record = WmFind(window);
    if (!record)
        return FALSE;
    bool wasDisabled = (record->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        record->style &= ~WS_DISABLED;
        SendMessageA(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        SendMessageA(window, WM_CANCELMODE, 0, 0);
        if ((record = WmFind(window)) == nullptr)
            return FALSE;
        record->style |= WS_DISABLED;
        // A disabled window takes no input: it loses the focus and the mouse.
        if (WmIsInTree(window, Wm().focus))
            WmSetFocusWindow(nullptr);
        WmReleaseCaptureIfIn(window);
        if (WmFind(window))
            SendMessageA(window, WM_ENABLE, FALSE, 0);
    }
    // The window is repainted only when its state changed, either enable on a disabled window or
    // disable on an enabled one.
    if (WmFind(window) && (enable != FALSE) == wasDisabled)
        WmInvalidate(window, nullptr, true);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
    Window* record = WmFind(window);
    return record && !(record->style & WS_DISABLED) ? TRUE : FALSE;
}
