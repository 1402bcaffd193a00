// Dialogs from templates: CreateDialogParamA, the dialog font and its base units, and
// MapDialogRect.
#include "platform/user/dialog_template.h"
#include "platform/user/window_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// Base units of a font: the average width of the 52 letters, rounded, and the height.
bool MeasureBaseUnits(HFONT font, int* baseX, int* baseY) {
    // The 52 letters are measured in one call; their width is halved twice, through /26 and /2, to
    // give an average per letter.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GdiCreateDC(CurrentGdiDevice(), nullptr);
    if (dc == nullptr)
        return false;
    // With a null font the DC's default font is measured, which is the second attempt in
    // CreateDialogFromTemplate.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics{};
    SIZE extent{0, 0};
    bool measured = GetTextMetricsA(dc, &metrics) &&
                    GetTextExtentPoint32A(dc, alphabet, (int)strlen(alphabet), &extent);
    if (previous)
        SelectObject(dc, previous);
    GdiDeleteDC(dc);
    if (!measured || metrics.tmHeight <= 0 || extent.cx <= 0)
        return false;
    *baseX = (extent.cx / 26 + 1) / 2;
    *baseY = metrics.tmHeight;
    // baseX is (cx / 26 + 1) / 2, the width per letter rounded: cx = 364 gives 14, then (14 + 1) /
    // 2 = 7. Any width under 26 gives 0, which counts as a failure.
    return *baseX > 0;
}

// The template's font, or nullptr when it names none or it cannot be made.
HFONT MakeDialogFont(const DialogTemplate& dialog) {
    if (!dialog.hasFont)
        return nullptr;
    LOGFONTA font{};
    // The negative height asks for that character height in pixels: 8 points at 96 dpi gives
    // MulDiv(8, 96, 72) = 11, so -11.
    font.lfHeight = -MulDiv(dialog.pointSize, CurrentDisplay().Metrics().dpi, 72);
    font.lfWeight = dialog.weight;
    font.lfItalic = dialog.italic ? 1 : 0;
    font.lfCharSet = dialog.charSet;
    // The typeface is cut to LF_FACESIZE - 1 characters so the name is always terminated.
    size_t length = std::min(dialog.typeface.size(), (size_t)LF_FACESIZE - 1);
    memcpy(font.lfFaceName, dialog.typeface.data(), length);
    font.lfFaceName[length] = '\0';
    return CreateFontIndirectA(&font);
}

// For items, an ordinal that is a predefined atom becomes its class name string; other ordinals go
// through as MAKEINTRESOURCEA atoms. The dialog's own class is never translated, and an empty name
// gives nullptr.
LPCSTR ClassArgument(const TemplateName& name, bool item) {
    if (name.isOrdinal) {
        if (item) {
            if (const char* predefined = PredefinedClassName(name.ordinal))
                return predefined;
        }
        return MAKEINTRESOURCEA(name.ordinal);
    }
    return name.text.empty() ? nullptr : name.text.c_str();
}

// Where the dialog's window goes: the template's position in dialog units (relative to
// the owner's client area for a top-level dialog with an owner), moved so that the frame
// lies around a client area at that position, then kept on the screen.
POINT DialogPosition(const DialogTemplate& dialog, const RECT& frame, int baseX, int baseY,
                     HWND owner, DWORD style) {
    // Dialog units are quarters of baseX and eighths of baseY: with baseX = 7, x = 40 gives 70
    // pixels. AdjustWindowRectEx makes frame.left and frame.top negative, so adding them places
    // the client area, not the frame, at the template position.
    POINT position{frame.left + MulDiv(dialog.x, baseX, 4), frame.top + MulDiv(dialog.y, baseY, 8)};
    // A child dialog keeps its position relative to its parent's client area and is not kept on
    // the screen.
    if (style & WS_CHILD)
        return position;
    DisplayMetrics screen = CurrentDisplay().Metrics();
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (style & DS_CENTER) {
        // With DS_CENTER, the template position and the owner are both ignored.
        position = POINT{(screen.width - width) / 2, (screen.height - height) / 2};
    } else if (owner) {
        ClientToScreen(owner, &position);
    }
    // The far edges are pulled in first and the near edges clamped at 0 afterwards. A dialog 1400
    // wide on a 1280-wide screen first gets x = -120 and ends at 0, with its right part off the
    // screen.
    if (position.x + width > screen.width)
        position.x = screen.width - width;
    if (position.y + height > screen.height)
        position.y = screen.height - height;
    position.x = std::max(position.x, (LONG)0);
    position.y = std::max(position.y, (LONG)0);
    return position;
}

} // namespace

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                              DLGPROC dialogProc, LPARAM initParam) {
    HFONT font = MakeDialogFont(dialog);
    int baseX = 0, baseY = 0;
    // The template font is tried first, then the default font, then 8 by 16 pixels scaled from 96
    // dpi; at 144 dpi that gives 12 and 24.
    if (!MeasureBaseUnits(font, &baseX, &baseY) && !MeasureBaseUnits(nullptr, &baseX, &baseY)) {
        baseX = MulDiv(8, CurrentDisplay().Metrics().dpi, 96);
        baseY = MulDiv(16, CurrentDisplay().Metrics().dpi, 96);
    }

    // WS_VISIBLE is taken off so the dialog stays hidden while its controls are made and
    // WM_INITDIALOG runs; it is shown at the end when the template asked for it.
    DWORD style = dialog.style & ~WS_VISIBLE;
    DWORD exStyle = dialog.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CLIPSIBLINGS | WS_CAPTION; // as every overlapped window
    // The template gives the client size; AdjustWindowRectEx grows it by the caption and borders
    // of this style, with no menu.
    RECT frame{0, 0, MulDiv(dialog.cx, baseX, 4), MulDiv(dialog.cy, baseY, 8)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    POINT position = DialogPosition(dialog, frame, baseX, baseY, owner, style);

    auto info = std::make_unique<DialogInfo>();
    info->baseX = baseX;
    info->baseY = baseY;
    info->font = font;
    // pendingDialog holds the base units and font only for the span of this CreateWindowExA call.
    // It is reset afterwards whether or not creation succeeded; GetDialogBaseUnits later reads the
    // units from the window's record.
    Wm().pendingDialog = std::move(info);
    HWND window =
        CreateWindowExA(exStyle, ClassArgument(dialog.windowClass, false), dialog.title.c_str(),
                        style, position.x, position.y, frame.right - frame.left,
                        frame.bottom - frame.top, owner, nullptr, instance, nullptr);
    Wm().pendingDialog.reset();
    if (window == nullptr) {
        if (font)
            DeleteObject(font); // unless the window took it and has already let it go
        return nullptr;
    }
    // The font is sent only when there is a dialog procedure; lParam 0 asks for no redraw.
    if (dialogProc && font)
        SendMessageA(window, WM_SETFONT, (WPARAM)font, 0);

    HWND firstTabStop = nullptr;
    for (const DialogItemTemplate& item : dialog.items) {
        // This is checked on every item, since messages sent while a control is created can
        // destroy the dialog.
        if (!IsWindow(window))
            return nullptr;
        // Items are always children and never popups. WS_EX_NOPARENTNOTIFY keeps their creation
        // and destruction from being reported to the dialog.
        DWORD itemStyle = (item.style | WS_CHILD) & ~WS_POPUP;
        DWORD itemExStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
        if (itemStyle & WS_BORDER) { // a bordered control gets the sunken edge
            itemStyle &= ~WS_BORDER;
            itemExStyle |= WS_EX_CLIENTEDGE;
        }
        // An ordinal title is passed as an empty string.
        LPCSTR title = item.title.isOrdinal ? "" : item.title.text.c_str();
        // The creation data starts with its own size word, as the parser stores it.
        void* data = item.creationData.empty() ? nullptr : (void*)item.creationData.data();
        HWND control = CreateWindowExA(
            itemExStyle, ClassArgument(item.windowClass, true), title, itemStyle,
            MulDiv(item.x, baseX, 4), MulDiv(item.y, baseY, 8), MulDiv(item.cx, baseX, 4),
            MulDiv(item.cy, baseY, 8), window, (HMENU)(ULONG_PTR)item.id, instance, data);
        if (control == nullptr) {
            // With DS_NOFAILCREATE a control that fails is skipped; otherwise the whole dialog is
            // destroyed and nullptr returned.
            if (dialog.style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(window);
            return nullptr;
        }
        if (font)
            SendMessageA(control, WM_SETFONT, (WPARAM)font, 0);
        // The first tab-stop control in template order becomes WM_INITDIALOG's wParam; it stays
        // null when there is none.
        if (!firstTabStop && (itemStyle & WS_TABSTOP))
            firstTabStop = control;
    }
    if (!IsWindow(window))
        return nullptr;
    if (dialogProc)
        SendMessageA(window, WM_INITDIALOG, (WPARAM)firstTabStop, initParam);
    if ((dialog.style & WS_VISIBLE) && IsWindow(window))
        ShowWindow(window, SW_SHOWNORMAL);
    // WM_INITDIALOG or showing the window can destroy it, so the handle is checked once more.
    return IsWindow(window) ? window : nullptr;
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam) {
    // The template is parsed against SizeofResource, so reading stops at the resource's end.
    HRSRC resource = FindResourceA(instance, templateName, RT_DIALOG);
    if (resource == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DialogTemplate dialog;
    if (!data || !ParseDialogTemplate(data, SizeofResource(instance, resource), dialog))
        return nullptr;
    return CreateDialogFromTemplate(instance, dialog, owner, dialogProc, initParam);
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    int baseX, baseY;
    // Only dialog windows have base units; other windows make this fail and leave rect unchanged.
    if (rect == nullptr || !GetDialogBaseUnits(dialog, &baseX, &baseY))
        return FALSE;
    // With baseX = 7 and baseY = 16, the rectangle {4, 8, 40, 14} becomes {7, 16, 70, 28}.
    rect->left = MulDiv(rect->left, baseX, 4);
    rect->right = MulDiv(rect->right, baseX, 4);
    rect->top = MulDiv(rect->top, baseY, 8);
    rect->bottom = MulDiv(rect->bottom, baseY, 8);
    return TRUE;
}

BOOL GetDialogBaseUnits(HWND dialog, int* baseX, int* baseY) {
    Window* record = WmFind(dialog);
    // record->dialog is set only for dialog windows. Either output pointer may be null.
    if (!record || !record->dialog)
        return FALSE;
    if (baseX)
        *baseX = record->dialog->baseX;
    if (baseY)
        *baseY = record->dialog->baseY;
    return TRUE;
}
