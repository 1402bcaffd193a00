// The desktop display: input, windows and the clipboard through SDL2.
#include "platform/display/sdl/sdl_display.h"
#include "platform/controls/controls.h"

#include "platform/kernel/codepage.h"
#include "platform/user/window_internal.h"
#include "platform/display/sdl/sdl.h"
#include "platform/display/sdl/sdl_destroyed.h"
#include "platform/display/sdl/sdl_requests.h"
#include "platform/display/sdl/sdl_video.h"
#include "platform/display/sdl/sdl_title.h"
#include "platform/display/sdl/sdl_wait.h"

namespace {

// SDL's queue, looked into after the event being translated.
class QueuedEvents : public SdlEventSource {
  public:
    bool Peek(SDL_Event& event) override {
        return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
    }
    void Drop() override {
        SDL_Event event;
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
};

// How long one wait lasts before it looks again; the wait costs nothing meanwhile.
constexpr int WaitMilliseconds = 1000;

SdlDisplay& TheDisplay() {
    static SdlDisplay display;
    return display;
}

} // namespace

bool SdlDisplay::Open() {
    if (open_)
        return true;
    if (!OpenDesktopVideo())
        return false;
    open_ = true;
    WatchDestroyedWindows(true);
    SdlRequestQueueOpen(true);
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        metrics_.width = mode.w;
        metrics_.height = mode.h;
    }
    metrics_.dpi = DesktopDpi();
    // The physical size that makes the resolution come out at the logical one.
    metrics_.widthMm = MulDiv(metrics_.width, 254, metrics_.dpi * 10);
    metrics_.heightMm = MulDiv(metrics_.height, 254, metrics_.dpi * 10);
    SDL_StartTextInput();
    return true;
}

void SdlDisplay::Close() {
    windows_.DestroyAll();
    pending_.clear();
    if (open_) {
        SdlRequestQueueOpen(false);
        WatchDestroyedWindows(false);
        SDL_Quit();
    }
    open_ = false;
}

bool SdlDisplay::NextEvent(DisplayEvent& event, bool wait) {
    for (;;) {
        windows_.FollowDesktop();
        for (HWND window : TakeSdlRequests()) {
            DisplayEvent close;
            close.type = DisplayEventType::Close;
            close.window = window;
            pending_.push_back(close);
        }
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return true;
        }
        if (!open_)
            return false;
        SDL_Event sdlEvent;
        if (SDL_PollEvent(&sdlEvent)) {
            Handle(sdlEvent);
            continue;
        }
        // Without any window no input could ever come.
        if (!wait || TopLevelWindows().empty())
            return false;
        windows_.PresentPending();
        const SdlWaiter* waiter = CurrentSdlWaiter();
        int descriptor = waiter ? ConnectionDescriptor() : -1;
        if (descriptor < 0) {
            if (SDL_WaitEventTimeout(&sdlEvent, WaitMilliseconds))
                Handle(sdlEvent);
            continue;
        }
        // Showing the windows may have read input from the connection into Xlib's queue,
        // where the descriptor no longer shows it: SDL takes it first.
        SDL_PumpEvents();
        if (SDL_PeepEvents(&sdlEvent, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            continue;
        waiter->wait(descriptor, WaitMilliseconds);
        // What the waiter served may have left the program a message: it comes first.
        if (MessagesWaiting())
            return false;
    }
}

void SdlDisplay::Handle(const SDL_Event& event) {
    // First what the desktop destroyed: the events queued with that news (the window's
    // unmapping, say) are then no longer taken for the user's doing.
    for (unsigned long desktopId : TakeDestroyedWindows()) {
        DisplayEvent close;
        close.type = DisplayEventType::Close;
        close.window = windows_.DesktopDestroyed(desktopId);
        if (close.window)
            pending_.push_back(close);
    }
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            windows_.Exposed(event.window.windowID);
            break;
        default:
            break;
        }
    }
    QueuedEvents following;
    input_.Translate(event, following, *this, pending_);
}

int SdlDisplay::ConnectionDescriptor() {
    return DesktopConnectionDescriptor(windows_.AnyWindow());
}

POINT SdlDisplay::ClientOrigin(HWND window) const {
    return ClientOriginOf(window);
}

bool SdlDisplay::DesktopMinimized(HWND window, bool minimized) {
    return windows_.DesktopMinimized(window, minimized);
}

bool SdlDisplay::ClipboardText(std::string& text) const {
    if (!open_) {
        text = clipboard_;
        return hasClipboard_;
    }
    if (!SDL_HasClipboardText())
        return false;
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr)
        return false;
    text = Utf8ToAnsi(utf8);
    SDL_free(utf8);
    return true;
}

void SdlDisplay::SetClipboardText(const std::string* text) {
    if (!open_) {
        hasClipboard_ = text != nullptr;
        clipboard_ = text ? *text : std::string();
        return;
    }
    SDL_SetClipboardText(text ? AnsiToUtf8(*text).c_str() : "");
}

void SdlDisplay::WindowShown(HWND window, bool visible, bool minimized) {
    windows_.Shown(window, visible, minimized);
}

void SdlDisplay::WindowRetitled(HWND window, const char* title) {
    windows_.Retitled(window, title);
}

void SdlDisplay::WindowDestroyed(HWND window) {
    windows_.Destroyed(window);
}

void SdlDisplay::WindowInvalidated(HWND window, const RECT&) {
    windows_.Invalidated(window);
}

bool InstallSdlDisplay() {
    SetSystemClassRegistrar(RegisterControlClasses); // the predefined controls
    bool opened = TheDisplay().Open();
    InstallDisplay(&TheDisplay()); // also tells GDI the resolution
    return opened;
}

void CloseSdlDisplay() {
    if (&CurrentDisplay() == &TheDisplay())
        InstallDisplay(nullptr);
    TheDisplay().Close();
}
