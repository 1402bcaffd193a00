// Sending and posting messages, the thread's queue and the message loop calls.
#include "platform/user/window_manager.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Posted and input messages are kept in separate queues so that Retrieve can serve posted ones
// first. The time counter is shared by Stamp and WmMessageTime.
struct Queue {
    std::deque<MSG> posted; // PostMessageA, TranslateMessage
    std::deque<MSG> input;  // made from the display's input, in order
    bool quit = false;
    int quitCode = 0;
    DWORD time = 0; // counts messages: the run has no clock
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// A filter value that selects only the messages posted with a null window.
const HWND ThreadMessagesOnly = reinterpret_cast<HWND>(intptr_t(-1));

// A null filter accepts any window, and any other filter accepts what WmIsInTree allows for it. A
// range of 0 to 0 means every message.
bool Matches(const MSG& message, HWND filter, UINT first, UINT last) {
    if (filter == ThreadMessagesOnly) {
        if (message.hwnd != nullptr)
            return false;
    } else if (filter != nullptr && !WmIsInTree(filter, message.hwnd)) {
        return false;
    }
    if (first == 0 && last == 0)
        return true;
    return message.message >= first && message.message <= last;
}

// Each stamp advances the counter, so message times strictly increase. pt is the cursor position
// at stamping, not at retrieval.
MSG Stamp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = ++TheQueue().time;
    msg.pt = WmCursorPos();
    return msg;
}

// Takes the oldest matching message; when only peeking, it is copied and left in place. Returning
// right after erase means the invalidated iterator is never used.
bool TakeFrom(std::deque<MSG>& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(*it, filter, first, last))
            continue;
        *out = *it;
        if (remove)
            queue.erase(it);
        return true;
    }
    return false;
}

// stdout is flushed first so that the program's own output comes before this notice.
[[noreturn]] void NoMoreInput() {
    fflush(stdout);
    fprintf(stderr, "GetMessageA: nothing is posted and the display has no more input: "
                    "the program would wait forever; ending the run (exit status 3)\n");
    fflush(stderr);
    exit(3);
}

// The next message for the filter: posted messages, then the quit request, then input,
// then painting. Without a message, waits for input when asked to.
bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove, bool wait) {
    Queue& queue = TheQueue();
    for (;;) {
        if (TakeFrom(queue.posted, out, filter, first, last, remove))
            return true;
        // The quit request ignores the filter and comes after any posted messages already queued.
        // Peeking leaves it pending.
        if (queue.quit) {
            *out = Stamp(nullptr, WM_QUIT, (WPARAM)queue.quitCode, 0);
            if (remove)
                queue.quit = false;
            return true;
        }
        if (TakeFrom(queue.input, out, filter, first, last, remove)) {
            // Only input that is removed updates the key state that GetKeyState reports.
            if (remove)
                WmTakeInputMessage(*out);
            return true;
        }
        DisplayEvent event;
        // Pending display events are handled one at a time without waiting, and the search then
        // starts over. This way the messages they make are found in order, ahead of painting.
        if (CurrentDisplay().NextEvent(event, false)) {
            WmProcessEvent(event);
            continue;
        }
        // WM_PAINT is made on demand and never queued. It stays due until DispatchMessageA
        // validates the window.
        HWND paint = WmNextPaintWindow(filter == ThreadMessagesOnly ? nullptr : filter);
        if (paint && filter != ThreadMessagesOnly &&
            Matches(Stamp(paint, WM_PAINT, 0, 0), filter, first, last)) {
            *out = Stamp(paint, WM_PAINT, 0, 0);
            return true;
        }
        if (!wait)
            return false;
        // Waits for the next event. The run ends only when the display has none and nothing is
        // queued.
        if (!CurrentDisplay().NextEvent(event, true)) {
            // The display may have caused messages instead of input (a script sending one).
            if (WmHasQueuedWork())
                continue;
            NoMoreInput();
        }
        WmProcessEvent(event);
    }
}

// An unknown window is refused as a filter.
bool FilterUsable(HWND filter) {
    return filter == nullptr || filter == ThreadMessagesOnly || WmFind(filter);
}

} // namespace

// Calls the window procedure directly and at once, without either queue. Returns 0 for an unknown
// window or one with no procedure.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = WmFind(window);
    if (!record || record->procedure == nullptr)
        return 0;
    WNDPROC procedure = record->procedure;
    return procedure(window, message, wParam, lParam);
}

// A null window makes a thread message; an unknown window is refused.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && !WmFind(window))
        return FALSE;
    TheQueue().posted.push_back(Stamp(window, message, wParam, lParam));
    return TRUE;
}

// Only sets a flag, so calling again replaces the code, and a single WM_QUIT results however many
// calls there were.
void WINAPI PostQuitMessage(int exitCode) {
    TheQueue().quit = true;
    TheQueue().quitCode = exitCode;
}

bool WmHasQueuedWork() {
    Queue& queue = TheQueue();
    return !queue.posted.empty() || queue.quit || !queue.input.empty() ||
           WmNextPaintWindow(nullptr) != nullptr;
}

// Always fills msg, because Retrieve either finds a message or ends the run. Returns FALSE only
// for WM_QUIT, and -1 for a null msg or an unknown filter window.
BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (msg == nullptr || !FilterUsable(window))
        return -1;
    Retrieve(msg, window, filterMin, filterMax, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Without PM_REMOVE, the message stays queued and the key states are not changed.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (msg == nullptr || !FilterUsable(window))
        return FALSE;
    return Retrieve(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0, false);
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    // Thread messages have no window procedure, so they are not dispatched.
    if (msg == nullptr || msg->hwnd == nullptr)
        return 0;
    Window* record = WmFind(msg->hwnd);
    if (!record || record->procedure == nullptr)
        return 0;
    WNDPROC procedure = record->procedure;
    LRESULT result = procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A window that does not validate itself on WM_PAINT is not asked again until it is
    // invalidated anew, so that the loop cannot spin on it.
    if (msg->message == WM_PAINT)
        WmValidate(msg->hwnd);
    return result;
}

// Only queued messages are dropped; a pending quit request stays.
void WmDropMessagesFor(HWND window) {
    Queue& queue = TheQueue();
    std::erase_if(queue.posted, [window](const MSG& m) { return m.hwnd == window; });
    std::erase_if(queue.input, [window](const MSG& m) { return m.hwnd == window; });
}

// The time counter is not reset.
void WmClearQueues() {
    Queue& queue = TheQueue();
    queue.posted.clear();
    queue.input.clear();
    queue.quit = false;
    queue.quitCode = 0;
}

// Advances the same counter that Stamp uses.
DWORD WmMessageTime() {
    return ++TheQueue().time;
}

void WmQueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TheQueue().input.push_back(Stamp(window, message, wParam, lParam));
}

bool MessagesWaiting() {
    return WmHasQueuedWork();
}
