// NotifyWinEvent: the window manager's and the controls' news for an accessibility layer.
#include "platform/user/display.h"
#include "platform/user/window_internal.h"

namespace {

// Null while no accessibility layer is attached; the senders below then skip building an event.
void (*g_hook)(const AccessEvent&) = nullptr;
bool (*g_keyHook)(const DesktopKey&) = nullptr;

} // namespace

void SetAccessHook(void (*hook)(const AccessEvent& event)) {
    g_hook = hook;
}

void SetKeyHook(bool (*hook)(const DesktopKey& key)) {
    g_keyHook = hook;
}

// True only when a key hook is set and it returns true for the key; with no hook, every key goes
// on as usual.
bool OfferKey(const DesktopKey& key) {
    return g_keyHook != nullptr && g_keyHook(key);
}

void NotifyAccess(const AccessEvent& event) {
    if (g_hook)
        g_hook(event);
}

// Typing "ab" over one selected character at offset 5 reports start 5, removed 1, inserted 2.
void NotifyTextChange(HWND window, size_t start, size_t removed, size_t inserted) {
    if (!g_hook)
        return;
    AccessEvent event;
    event.event = EVENT_OBJECT_VALUECHANGE;
    event.window = window;
    event.textChange = true;
    event.start = start;
    event.removed = removed;
    event.inserted = inserted;
    NotifyAccess(event);
}

// idObject and idChild pass through unchanged as the event's object and child.
void WINAPI NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild) {
    if (!g_hook)
        return;
    AccessEvent news;
    news.event = event;
    news.window = window;
    news.object = idObject;
    news.child = idChild;
    NotifyAccess(news);
}
