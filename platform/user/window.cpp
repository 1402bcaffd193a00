// Windows: handles, creation and destruction, the parent-child tree, window data.
#include "platform/user/window_manager.h"

#include <algorithm>

namespace {

// Detaches the record from the tree and the tables and frees it.
void FreeWindow(HWND handle) {
    WindowManager& wm = Wm();
    auto found = wm.windows.find(handle);
    if (found == wm.windows.end())
        return;
    // The record is moved out of the table before anything else, so WmFind already returns null
    // for this handle while the control's destroy function and the notifications below run. A
    // second call for the same handle finds nothing and returns, and the record is freed when this
    // function returns.
    std::unique_ptr<Window> record = std::move(found->second);
    wm.windows.erase(found);
    // Top level means no parent. A child is taken out of its parent's child list; if the parent
    // record is already gone, there is no list left to clean.
    bool topLevel = WmIsTopLevel(*record);
    if (topLevel) {
        std::erase(wm.topLevels, handle);
    } else if (Window* parent = WmFind(record->parent)) {
        std::erase(parent->children, handle);
    }
    // This count is what UnregisterClassA checks, so a class can be unregistered only after its
    // last window has been freed here.
    record->windowClass->liveWindows--;
    // Focus, activation and capture are cleared so that none of them names a freed handle.
    if (wm.focus == handle)
        wm.focus = nullptr;
    if (wm.active == handle)
        wm.active = nullptr;
    if (wm.capture == handle)
        wm.capture = nullptr;
    WmDropMessagesFor(handle);
    // The control's data is handed to its destroy function only when both were set through
    // SetControlData.
    if (record->controlDestroy && record->controlData)
        record->controlDestroy(record->controlData);
    if (record->dialog && record->dialog->font)
        DeleteObject(record->dialog->font);
    // Only top-level windows are announced to the display, as in CreateWindowExA, so only they are
    // withdrawn from it.
    if (topLevel)
        CurrentDisplay().WindowDestroyed(handle);
    NotifyWinEvent(EVENT_OBJECT_DESTROY, handle, OBJID_WINDOW, CHILDID_SELF);
}

// WM_DESTROY to the window, then to each child's subtree: parents before children.
void SendDestroy(HWND handle) {
    // The message goes first, and the record is looked up afterwards, because the window procedure
    // may already have destroyed the window.
    SendMessageA(handle, WM_DESTROY, 0, 0);
    Window* record = WmFind(handle);
    if (!record)
        return;
    // A copy is walked, because handlers may add or remove children while the loop runs.
    std::vector<HWND> children = record->children;
    for (HWND child : children) {
        Window* childRecord = WmFind(child);
        // Setting destroying before recursing means no child gets WM_DESTROY twice, and
        // DestroyWindow called on that child from a handler returns FALSE instead of starting
        // over.
        if (!childRecord || childRecord->destroying)
            continue;
        childRecord->destroying = true;
        SendDestroy(child);
    }
}

// WM_NCDESTROY to each child's subtree, then to the window, which is then freed:
// children before parents.
void SendNcDestroyAndFree(HWND handle) {
    Window* record = WmFind(handle);
    if (!record)
        return;
    // A copy again, because each child's WM_NCDESTROY handler runs while the list is walked.
    std::vector<HWND> children = record->children;
    for (HWND child : children)
        SendNcDestroyAndFree(child);
    // A child's handler may have freed this window already; then it must not get WM_NCDESTROY or
    // be freed a second time.
    if (!WmFind(handle))
        return;
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    FreeWindow(handle);
}

// The client rectangle starts at 0,0, so its right and bottom are the width and height; a 200 by
// 100 client area gives MAKELPARAM(200, 100).
LPARAM ClientSizeParam(const Window& record) {
    RECT client = WmClientRect(record);
    return MAKELPARAM(client.right, client.bottom);
}

// For a child this is its client corner relative to its parent's client corner: parent at (10,30)
// and child at (15,35) give (5,5). For a top-level window it is the absolute client origin.
LPARAM ClientPositionParam(const Window& record) {
    POINT origin = WmClientOrigin(record);
    if (Window* parent = WmFind(record.parent)) {
        POINT parentOrigin = WmClientOrigin(*parent);
        origin.x -= parentOrigin.x;
        origin.y -= parentOrigin.y;
    }
    return MAKELPARAM(origin.x, origin.y);
}

} // namespace

// The static initialiser runs only on the first call, so the draw-area source is set exactly once
// per run.
WindowManager& Wm() {
    static WindowManager wm;
    // Drawing asks the window manager where windows lie; it is told once, here, before
    // any window can exist.
    static const bool told = (SetWindowAreaSource(WmWindowDrawArea), true);
    (void)told;
    return wm;
}

Window* WmFind(HWND window) {
    // A null handle is rejected before the table is searched.
    if (window == nullptr)
        return nullptr;
    auto& windows = Wm().windows;
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second.get();
}

bool WmIsTopLevel(const Window& window) {
    return window.parent == nullptr;
}

// Walks up parent links to the window without a parent. If the start window or any parent in the
// chain has no record, the result is null rather than a partial root.
HWND WmRoot(HWND window) {
    Window* record = WmFind(window);
    while (record && record->parent) {
        window = record->parent;
        record = WmFind(window);
    }
    return record ? window : nullptr;
}

// The walk starts at the window itself, so a window counts as in its own tree; DestroyWindow
// relies on this to drop the focus when the focus is on the window being destroyed.
bool WmIsInTree(HWND ancestor, HWND window) {
    if (ancestor == nullptr)
        return false;
    for (Window* record = WmFind(window); record; record = WmFind(record->parent)) {
        if (record->handle == ancestor)
            return true;
    }
    return false;
}

std::vector<HWND> TopLevelWindows() {
    return Wm().topLevels;
}

std::vector<HWND> ChildWindows(HWND window) {
    Window* record = WmFind(window);
    return record ? record->children : std::vector<HWND>();
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    WindowManager& wm = Wm();
    // The pending dialog data is taken at once, so it belongs to this creation only; if creation
    // fails before the record is made, it is freed here.
    std::unique_ptr<DialogInfo> dialog = std::move(wm.pendingDialog);
    auto windowClass = WmFindClass(className);
    if (!windowClass)
        return nullptr;
    // A child needs a live parent. A top-level window may have no parent, but a parent it names
    // must exist; that parent's root becomes its owner.
    bool child = (style & WS_CHILD) != 0;
    if (child && !WmFind(parent))
        return nullptr;
    if (!child && parent && !WmFind(parent))
        return nullptr;
    if (!child && !CurrentDisplay().CanShowWindows())
        return nullptr; // nowhere to show a top-level window
    if (!child && !(style & WS_POPUP))
        style |= WS_CLIPSIBLINGS | WS_CAPTION; // an overlapped window always has a caption

    DisplayMetrics screen = CurrentDisplay().Metrics();
    // CW_USEDEFAULT in x places the window at 0,0 and replaces y as well. A default size for a
    // top-level window is three quarters of the screen, so 1024 by 768 gives 768 by 576; a child
    // gets 0 by 0.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : screen.width * 3 / 4;
        height = child ? 0 : screen.height * 3 / 4;
    }
    // Negative sizes become 0, so rect never has right < left or bottom < top.
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto record = std::make_unique<Window>();
    wm.lastHandle += 4; // handles are never given twice in a run
    HWND handle = reinterpret_cast<HWND>(wm.lastHandle);
    record->handle = handle;
    record->windowClass = windowClass;
    record->parent = child ? parent : nullptr;
    // WmRoot(nullptr) is null, so a window with no parent has no owner, and an owner is always a
    // root window.
    record->owner = child ? nullptr : WmRoot(parent);
    record->style = style & ~WS_VISIBLE; // shown below, once created
    record->exStyle = exStyle;
    // For a child, the menu argument carries the control ID that GetDlgItem matches.
    record->id = child ? (LONG_PTR)menu : 0;
    record->instance = instance;
    record->procedure = windowClass->procedure;
    record->rect = RECT{x, y, x + width, y + height};
    record->dialog = std::move(dialog);
    windowClass->liveWindows++;
    // The window is in the tables before WM_NCCREATE, so its procedure can already use the handle.
    // New top-level windows go to the front of topLevels; new children go to the end of their
    // parent's list.
    wm.windows[handle] = std::move(record);
    if (child)
        WmFind(parent)->children.push_back(handle);
    else
        wm.topLevels.insert(wm.topLevels.begin(), handle);

    // The structure carries the adjusted style and the defaulted position and size, not the raw
    // arguments.
    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = (LONG)style;
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;

    // A zero from WM_NCCREATE fails creation. The window gets WM_NCDESTROY but never WM_DESTROY,
    // since WM_CREATE was never sent.
    if (!SendMessageA(handle, WM_NCCREATE, 0, (LPARAM)&create)) {
        if (WmFind(handle)) {
            SendMessageA(handle, WM_NCDESTROY, 0, 0);
            FreeWindow(handle);
        }
        return nullptr;
    }
    // Every message may destroy the window, so the handle is checked again after each one before
    // it is used.
    if (!WmFind(handle))
        return nullptr;
    // A -1 from WM_CREATE takes the full DestroyWindow path, with WM_DESTROY and WM_NCDESTROY.
    if (SendMessageA(handle, WM_CREATE, 0, (LPARAM)&create) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    Window* created = WmFind(handle);
    if (!created)
        return nullptr;
    // WM_SIZE and then WM_MOVE give the procedure its first size and position, as MoveWindow does
    // later.
    WPARAM sizeType = (created->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageA(handle, WM_SIZE, sizeType, ClientSizeParam(*created));
    if ((created = WmFind(handle)) != nullptr)
        SendMessageA(handle, WM_MOVE, 0, ClientPositionParam(*created));
    if (!WmFind(handle))
        return nullptr;
    if (!child)
        CurrentDisplay().WindowMoved(handle, WmFind(handle)->rect);
    NotifyWinEvent(EVENT_OBJECT_CREATE, handle, OBJID_WINDOW, CHILDID_SELF);
    // The style argument still holds WS_VISIBLE here, although the record's copy had it cleared;
    // ShowWindow turns it back on.
    if (style & WS_VISIBLE)
        ShowWindow(handle, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    return WmFind(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window) {
    Window* record = WmFind(window);
    if (!record || record->destroying)
        return FALSE;
    // Marked first, so a nested DestroyWindow on the same window, from any handler below, returns
    // FALSE.
    record->destroying = true;

    // Windows it owns go first.
    std::vector<HWND> owned;
    // Each owned window goes through the whole DestroyWindow sequence, including its own owned
    // windows, before this one is touched.
    for (HWND top : Wm().topLevels) {
        Window* topRecord = WmFind(top);
        if (topRecord && topRecord->owner == window)
            owned.push_back(top);
    }
    for (HWND top : owned)
        DestroyWindow(top);

    // Let go of the capture, the activation and the focus while the windows still live.
    WmReleaseCaptureIfIn(window);
    if (Wm().active == window)
        WmActivateOther(window);
    if (WmIsInTree(window, Wm().focus))
        WmSetFocusWindow(nullptr);

    // The calls above run handlers that may already have destroyed the window; that still counts
    // as success.
    if ((record = WmFind(window)) == nullptr)
        return TRUE;
    // Hiding a child invalidates its rectangle, in its parent's client coordinates, so the parent
    // paints over where it was. A top-level window is hidden on the display instead.
    if (record->style & WS_VISIBLE) {
        record->style &= ~WS_VISIBLE;
        if (WmIsTopLevel(*record)) {
            CurrentDisplay().WindowShown(window, false, (record->style & WS_MINIMIZE) != 0);
        } else {
            RECT area = record->rect;
            WmInvalidate(record->parent, &area, true);
        }
    }
    // WM_DESTROY goes parent first, then WM_NCDESTROY and freeing go child first, so every window
    // is still in the tables while its WM_DESTROY is handled.
    SendDestroy(window);
    SendNcDestroyAndFree(window);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window) {
    return WmFind(window) != nullptr;
}

// The search starts at the window's parent, so a window is not its own child, and any ancestor
// counts, not only the direct parent.
BOOL WINAPI IsChild(HWND parent, HWND window) {
    Window* record = WmFind(window);
    return record && record->parent && WmFind(parent) && WmIsInTree(parent, record->parent);
}

// A popup reports its owner; an overlapped top-level window reports null even when it has an
// owner.
HWND WINAPI GetParent(HWND window) {
    Window* record = WmFind(window);
    if (!record)
        return nullptr;
    if (record->parent)
        return record->parent;
    return (record->style & WS_POPUP) ? record->owner : nullptr;
}

// Only direct children are searched, in list order. IDs are compared on their low 32 bits, so an
// ID stored as -1 matches an id argument of -1.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* record = WmFind(dialog);
    if (!record)
        return nullptr;
    for (HWND child : record->children) {
        Window* childRecord = WmFind(child);
        if (childRecord && (DWORD)childRecord->id == (DWORD)id)
            return child;
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) {
    Window* record = WmFind(window);
    return record ? (int)record->id : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

int WINAPI GetWindowTextA(HWND window, LPSTR text, int size) {
    if (text == nullptr || size <= 0)
        return 0;
    text[0] = '\0'; // an empty text even when the window is gone: callers may not check
    if (!WmFind(window))
        return 0;
    return (int)SendMessageA(window, WM_GETTEXT, (WPARAM)size, (LPARAM)text);
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
    if (!WmFind(window))
        return FALSE;
    // Any nonzero reply from WM_SETTEXT is success.
    return SendMessageA(window, WM_SETTEXT, 0, (LPARAM)text) ? TRUE : FALSE;
}

int WINAPI GetWindowTextLengthA(HWND window) {
    if (!WmFind(window))
        return 0;
    return (int)SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
}

namespace {

// The window data at a non-negative offset: room for a 4-byte value at least. Each offset
// keeps a pointer-sized value of its own, so that data laid out for 4-byte values and data
// laid out for pointers both work.
bool ExtraOffsetValid(const Window& record, int index) {
    // With windowExtra 8, offsets 0 to 4 pass and 5 fails, because 5 + 4 = 9. Values are kept in a
    // map by offset, so writing offset 2 leaves offsets 0 and 4 unchanged.
    return index >= 0 && (long)index + 4 <= (long)record.windowClass->windowExtra;
}

} // namespace

LONG_PTR WINAPI GetWindowLongA(HWND window, int index) {
    Window* record = WmFind(window);
    if (!record)
        return 0;
    // Named indices are checked first; anything else is treated as an extra-data offset. An
    // invalid offset and a stored zero both read as 0.
    switch (index) {
    case GWL_WNDPROC:
        return (LONG_PTR)record->procedure;
    case GWL_HINSTANCE:
        return (LONG_PTR)record->instance;
    case GWL_HWNDPARENT:
        // A top-level window reports its owner here.
        return (LONG_PTR)(record->parent ? record->parent : record->owner);
    case GWL_ID:
        return record->id;
    case GWL_STYLE:
        return (LONG_PTR)record->style;
    case GWL_EXSTYLE:
        return (LONG_PTR)record->exStyle;
    case GWL_USERDATA:
        return record->userData;
    default:
        if (!ExtraOffsetValid(*record, index))
            return 0;
        auto found = record->extra.find(index);
        return found == record->extra.end() ? 0 : found->second;
    }
}

LONG_PTR WINAPI SetWindowLongA(HWND window, int index, LONG_PTR value) {
    Window* record = WmFind(window);
    if (!record)
        return 0;
    LONG_PTR previous = 0;
    // There is no GWL_HWNDPARENT case, so that index falls to the offset check, fails, and changes
    // nothing. A style change is stored only: nothing is repainted or notified.
    switch (index) {
    case GWL_WNDPROC:
        if (value == 0)
            return 0; // a window without a procedure could not take any message
        previous = (LONG_PTR)record->procedure;
        record->procedure = (WNDPROC)value;
        return previous;
    case GWL_HINSTANCE:
        previous = (LONG_PTR)record->instance;
        record->instance = (HINSTANCE)value;
        return previous;
    case GWL_ID:
        previous = record->id;
        record->id = value;
        return previous;
    case GWL_STYLE:
        previous = (LONG_PTR)record->style;
        record->style = (DWORD)value;
        return previous;
    case GWL_EXSTYLE:
        previous = (LONG_PTR)record->exStyle;
        record->exStyle = (DWORD)value;
        return previous;
    case GWL_USERDATA:
        previous = record->userData;
        record->userData = value;
        return previous;
    default:
        if (!ExtraOffsetValid(*record, index))
            return 0;
        // operator[] creates the entry at 0, so the first write to an offset returns 0 as the
        // previous value.
        previous = record->extra[index];
        record->extra[index] = value;
        return previous;
    }
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam) {
    if (procedure == nullptr)
        return 0;
    return procedure(window, message, wParam, lParam);
}

void* GetControlData(HWND window) {
    Window* record = WmFind(window);
    return record ? record->controlData : nullptr;
}

// The window takes over data; FreeWindow passes it to destroy. The old data is destroyed after
// being replaced, unless the same pointer is set again, which would otherwise free data that is
// still in use.
BOOL SetControlData(HWND window, void* data, void (*destroy)(void*)) {
    Window* record = WmFind(window);
    if (!record)
        return FALSE;
    void* old = record->controlData;
    void (*oldDestroy)(void*) = record->controlDestroy;
    record->controlData = data;
    record->controlDestroy = destroy;
    if (old && oldDestroy && old != data)
        oldDestroy(old);
    return TRUE;
}

void WmReset() {
    WindowManager& wm = Wm();
    // Destroying a window may make others; go on until none is left.
    for (int round = 0; round < 100 && !wm.topLevels.empty(); ++round) {
        std::vector<HWND> tops = wm.topLevels;
        for (HWND top : tops)
            DestroyWindow(top);
    }
    // Whatever refused to go (a window whose destruction is under way) is dropped.
    while (!wm.topLevels.empty()) {
        // Depth-first, with no messages: the stack walks down first children to a leaf and frees
        // it. FreeWindow removes it from its parent's list, so the parent's next child moves to
        // the front. Child handles without records are dropped from the list, and top-level
        // handles without records from topLevels.
        std::vector<HWND> stack{wm.topLevels.front()};
        while (!stack.empty()) {
            Window* record = WmFind(stack.back());
            if (record && !record->children.empty()) {
                HWND child = record->children.front();
                if (WmFind(child))
                    stack.push_back(child);
                else
                    record->children.erase(record->children.begin());
                continue;
            }
            if (record)
                FreeWindow(stack.back());
            else
                std::erase(wm.topLevels, stack.back());
            stack.pop_back();
        }
    }
    // Cleared only after every window is gone, because FreeWindow itself clears these fields one
    // by one.
    wm.focus = wm.active = wm.capture = nullptr;
    wm.pendingDialog.reset();
    WmUnregisterProgramClasses();
    WmClearQueues();
    WmClearInputState();
    WmResetClipboard();
    WmResetWinHelp();
}
