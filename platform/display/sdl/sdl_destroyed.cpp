// Windows destroyed from outside the program, as the X server reports them.
#include "platform/display/sdl/sdl_destroyed.h"

#include "platform/display/sdl/sdl_desktop_keys.h"

#include <SDL_syswm.h>

namespace {

// Filled and emptied on the program's thread only: SDL reads the desktop's messages there.
std::vector<unsigned long>& Destroyed() {
    static std::vector<unsigned long> destroyed;
    return destroyed;
}

// Runs on whichever thread queues an event (a signal's close request comes from another):
// only the desktop's messages, read on the program's thread, are looked into.
int SDLCALL FilterEvent(void*, SDL_Event* event) {
    if (NoteDesktopKey(*event))
        return 0;
    return NoteDestroyedWindow(*event) ? 1 : 0;
}

bool X11InfoOf(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
           info.subsystem == SDL_SYSWM_X11;
}

} // namespace

unsigned long DesktopIdOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11InfoOf(window, info) ? info.info.x11.window : 0;
}

void WatchDestroyedWindows(bool watch) {
    // SDL passes the desktop's own messages on only while they are asked for; its start
    // turns them off.
    SDL_SetEventFilter(watch ? FilterEvent : nullptr, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, watch ? SDL_ENABLE : SDL_DISABLE);
    Destroyed().clear();
    ForgetDesktopKeys();
}

bool NoteDestroyedWindow(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT)
        return true;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 ||
        message->msg.x11.event.type != DestroyNotify)
        return false;
    Destroyed().push_back(message->msg.x11.event.xdestroywindow.window);
    return true;
}

std::vector<unsigned long> TakeDestroyedWindows() {
    std::vector<unsigned long> taken;
    taken.swap(Destroyed());
    return taken;
}

void ForgetDestroyedWindow(SDL_Window* window) {
    if (window == nullptr)
        return;
    SDL_SysWMinfo info;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && X11InfoOf(window, info)) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = info.info.x11.display;
        unmapped.xunmap.event = info.info.x11.window;
        unmapped.xunmap.window = info.info.x11.window;
        XPutBackEvent(info.info.x11.display, &unmapped);
    }
    SDL_DestroyWindow(window);
}
