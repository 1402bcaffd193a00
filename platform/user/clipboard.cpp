// The clipboard, holding text (CF_TEXT) in the display's clipboard.
#include "platform/user/window_manager.h"

#include <cstring>

namespace {

struct ClipboardState {
    bool open = false;
    HWND owner = nullptr;
    HGLOBAL given = nullptr;   // the block handed to SetClipboardData: the clipboard's now
    HGLOBAL fetched = nullptr; // the block GetClipboardData handed out
};

// Function-local static, so the state exists from the first clipboard call on; WmResetClipboard
// returns it to its defaults.
ClipboardState& Clipboard() {
    static ClipboardState state;
    return state;
}

// Takes the handle by reference and nulls it, so freeing the same field twice frees the block only
// once.
void Free(HGLOBAL& block) {
    if (block)
        GlobalFree(block);
    block = nullptr;
}

// The text in a global block: up to its first zero, never beyond its size.
std::string TextOf(HGLOBAL block) {
    // A failed lock gives an empty string. strnlen is bounded by GlobalSize, so a 5-byte block
    // holding "hello" with no zero still gives "hello", while "ab\0cd" gives "ab".
    const char* text = static_cast<const char*>(GlobalLock(block));
    if (text == nullptr)
        return std::string();
    size_t size = GlobalSize(block);
    size_t length = strnlen(text, size);
    std::string result(text, length);
    GlobalUnlock(block);
    return result;
}

} // namespace

BOOL WINAPI OpenClipboard(HWND owner) {
    ClipboardState& clipboard = Clipboard();
    // A second open fails until CloseClipboard. A null owner is taken without a lookup, but a
    // non-null owner must be a window the manager knows.
    if (clipboard.open || (owner != nullptr && !WmFind(owner)))
        return FALSE;
    clipboard.open = true;
    clipboard.owner = owner;
    return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
    ClipboardState& clipboard = Clipboard();
    if (!clipboard.open)
        return FALSE;
    // Closing keeps the given and fetched blocks; only EmptyClipboard, a later set or get, or
    // WmResetClipboard frees them.
    clipboard.open = false;
    return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
    ClipboardState& clipboard = Clipboard();
    if (!clipboard.open)
        return FALSE;
    // After this, any handle an earlier GetClipboardData returned is freed and must not be used.
    CurrentDisplay().SetClipboardText(nullptr);
    Free(clipboard.given);
    Free(clipboard.fetched);
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& clipboard = Clipboard();
    // A zero-size block is refused before TextOf reads it; the display receives a copy of the
    // text, and the block itself is kept in given.
    if (!clipboard.open || format != CF_TEXT || data == nullptr || GlobalSize(data) == 0)
        return nullptr;
    std::string text = TextOf(data);
    CurrentDisplay().SetClipboardText(&text);
    // Setting the handle already held must not free it, since it stays as given; a different
    // earlier block is freed.
    if (clipboard.given != data)
        Free(clipboard.given);
    clipboard.given = data;
    return data;
}

HANDLE WINAPI GetClipboardData(UINT format) {
    ClipboardState& clipboard = Clipboard();
    std::string text;
    if (!clipboard.open || format != CF_TEXT || !CurrentDisplay().ClipboardText(text))
        return nullptr;
    // Each call frees the previous block and allocates text.size() + 1 bytes, so "hi" gives a
    // 3-byte block "hi\0", and an earlier returned handle is no longer valid.
    Free(clipboard.fetched);
    clipboard.fetched = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* block = static_cast<char*>(GlobalLock(clipboard.fetched));
    if (block == nullptr)
        return nullptr;
    memcpy(block, text.c_str(), text.size() + 1);
    GlobalUnlock(clipboard.fetched);
    return clipboard.fetched;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    std::string text;
    // Unlike the others, this works whether or not the clipboard is open.
    return format == CF_TEXT && CurrentDisplay().ClipboardText(text) ? TRUE : FALSE;
}

// Both blocks are freed before the reset, which sets open to false and owner to null.
void WmResetClipboard() {
    ClipboardState& clipboard = Clipboard();
    Free(clipboard.given);
    Free(clipboard.fetched);
    clipboard = ClipboardState{};
}
