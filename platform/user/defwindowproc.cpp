// DefWindowProcA: what a window does with the messages its procedure leaves alone.
#include "platform/user/window_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// A null text is stored as an empty string; only top-level windows pass their new title on to the
// display.
void SetText(HWND window, LPCSTR text) {
    Window* record = WmFind(window);
    if (!record)
        return;
    record->text = text ? text : "";
    if (WmIsTopLevel(*record))
        CurrentDisplay().WindowRetitled(window, record->text.c_str());
}

// The colours are set on the control's DC and the system brush of the same index is returned for
// the background. Edit and list boxes get COLOR_WINDOW, the others COLOR_BTNFACE.
LRESULT ControlColors(HDC dc, int background) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return (LRESULT)GetSysColorBrush(background);
}

// lParam holds screen coordinates. Points outside the window rectangle give HTNOWHERE. Otherwise
// they are made relative to the client origin: with origin (100,50) and a caption 20 high, point
// (150,35) gives y = -15, inside [-20,0), so HTCAPTION when both WS_CAPTION bits are set. Any
// other point in the frame is HTBORDER.
LRESULT HitTest(const Window& record, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT outer{0, 0, 0, 0};
    GetWindowRect(record.handle, &outer);
    if (point.x < outer.left || point.x >= outer.right || point.y < outer.top ||
        point.y >= outer.bottom)
        return HTNOWHERE;
    POINT origin = WmClientOrigin(record);
    RECT client = WmClientRect(record);
    int x = point.x - origin.x, y = point.y - origin.y;
    if (x >= 0 && x < client.right && y >= 0 && y < client.bottom)
        return HTCLIENT;
    if ((record.style & WS_CAPTION) == WS_CAPTION && y < 0 && y >= -GetSystemMetrics(SM_CYCAPTION))
        return HTCAPTION;
    return HTBORDER;
}

} // namespace

// WM_GETTEXT: size counts the terminating zero; copies what fits, always terminated, and
// returns the number of characters copied.
LRESULT CopyWindowText(const std::string& text, WPARAM size, LPSTR buffer) {
    // A size of 0 writes nothing. Text "Hello" with size 4 copies "Hel", writes the zero in
    // buffer[3], and returns 3.
    if (buffer == nullptr || size == 0)
        return 0;
    size_t count = std::min(text.size(), (size_t)size - 1);
    memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return (LRESULT)count;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages for handles the manager does not know get 0 and no default handling.
    Window* record = WmFind(window);
    if (!record)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // An ordinal name is not a string pointer, so it is not copied; returning TRUE lets
        // creation go on.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            SetText(window, create->lpszName);
        return TRUE;
    }
    case WM_CLOSE:
        // SC_CLOSE and Alt+F4 both end up here through WM_CLOSE, so a window procedure that
        // handles WM_CLOSE itself can refuse to be destroyed.
        DestroyWindow(window);
        return 0;
    case WM_SETTEXT:
        SetText(window, reinterpret_cast<LPCSTR>(lParam));
        // The notification comes after the text is stored, so a listener that asks for the name
        // reads the new one.
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_WINDOW, CHILDID_SELF);
        return TRUE;
    case WM_GETTEXT:
        return CopyWindowText(record->text, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        // The length leaves out the terminating zero, so a buffer of length + 1 receives the whole
        // text through WM_GETTEXT.
        return (LRESULT)record->text.size();
    case WM_ACTIVATE:
        // Activating a window that is not minimised gives it the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !(record->style & WS_MINIMIZE))
            SetFocus(window);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return ControlColors((HDC)wParam, COLOR_WINDOW);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return ControlColors((HDC)wParam, COLOR_BTNFACE);
    case WM_SETFONT:
        record->font = (HFONT)wParam;
        // A nonzero low word of lParam asks for a redraw: the whole window is invalidated with
        // erasing.
        if (LOWORD(lParam))
            WmInvalidate(window, nullptr, true);
        return 0;
    case WM_GETFONT:
        return (LRESULT)record->font;
    case WM_ERASEBKGND: {
        // The class background: a brush handle or a system colour index plus one.
        HBRUSH brush = (HBRUSH)GetClassLongA(window, GCL_HBRBACKGROUND);
        HDC dc = (HDC)wParam;
        if (!brush || !dc)
            return 0;
        RECT client = WmClientRect(*record);
        POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
        // The client rectangle is in device units; mapping its corners through DPtoLP makes
        // FillRect cover the client area whatever mapping mode the DC has. Returning 1 reports the
        // background as erased.
        DPtoLP(dc, corners, 2);
        RECT area{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        FillRect(dc, &area, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint validate the update region. When BeginPaint fails, the window is
        // validated directly so that WM_PAINT does not keep coming.
        if (BeginPaint(window, &paint))
            EndPaint(window, &paint);
        else
            WmValidate(window);
        return 0;
    }
    case WM_NCHITTEST:
        return HitTest(*record, lParam);
    case WM_SYSCOMMAND:
        // Only the upper twelve bits of wParam name the command; the mask drops the low four bits.
        // Close goes through WM_CLOSE rather than destroying the window directly.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close.
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN))
            PostMessageA(WmRoot(window), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    default:
        return 0;
    }
}
