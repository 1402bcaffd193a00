// Requests for the program's windows, carried out by the desktop display on the program's
// thread.
#include "platform/display/sdl/sdl_requests.h"
#include "platform/display/sdl/sdl_wait.h"

#include "platform/user/window_internal.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_closeRequested{false};
// SDL's event queue may take a pushed event only while SDL is up.
std::mutex g_queueLock;
bool g_queueOpen = false;
std::vector<WORD> g_commands;

// The shown windows that the desktop decorates: caption, close box and all.
std::vector<HWND> CaptionedWindows() {
    std::vector<HWND> found;
    for (HWND window : TopLevelWindows()) {
        DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
        if (IsWindowVisible(window) && (style & WS_CAPTION) == WS_CAPTION)
            found.push_back(window);
    }
    return found;
}

} // namespace

void RequestSdlClose() {
    g_closeRequested = true;
    // Wakes the display if it is waiting; before SDL is up the request waits for the
    // display's first look.
    std::lock_guard<std::mutex> lock(g_queueLock);
    if (g_queueOpen) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    WakeSdlWaiter();
}

void SdlRequestQueueOpen(bool open) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queueOpen = open;
}

void SendCommandWhenShown(WORD id) {
    g_commands.push_back(id);
}

std::vector<HWND> TakeSdlRequests() {
    if (g_commands.empty() && !g_closeRequested)
        return {};
    std::vector<HWND> windows = CaptionedWindows();
    if (windows.empty())
        return {};
    std::vector<WORD> commands;
    commands.swap(g_commands);
    for (WORD id : commands) {
        for (HWND window : windows)
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    if (!g_closeRequested.exchange(false))
        return {};
    return CaptionedWindows();
}
