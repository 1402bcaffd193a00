// Window titles in UTF-8, whatever the process's locale.
#include "platform/display/sdl/sdl_title.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstring>
#include <initializer_list>

// SDL_SetWindowTitle serves every backend; on X11 the same bytes are then written over both title
// properties, typed UTF8_STRING, replacing the text SDL converted through the locale.
void SetUtf8Title(SDL_Window* window, const char* utf8) {
    SDL_SetWindowTitle(window, utf8);
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version field to decide which layout to fill, so it is set
    // before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    ::Display* x = info.info.x11.display;
    Atom utf8String = XInternAtom(x, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    int length = (int)strlen(utf8);
    // WM_NAME gets the UTF-8 bytes as well, for window managers that read only the older property;
    // the length comes from strlen, so no terminator is stored.
    for (Atom name : {XInternAtom(x, "_NET_WM_NAME", False), (Atom)XA_WM_NAME})
        XChangeProperty(x, info.info.x11.window, name, utf8String, 8, PropModeReplace, bytes,
                        length);
    // Sends the requests now rather than leaving them in Xlib's buffer until SDL next talks to the
    // server.
    XFlush(x);
}

void SetFrameControls(SDL_Window* window, unsigned long style) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // The window manager hints that Motif defined and desktops still read: which
    // functions the frame offers and which decorations it draws.
    enum : long {
        HintFunctions = 1,
        HintDecorations = 2,
        FunctionResize = 2,
        FunctionMove = 4,
        FunctionMinimize = 8,
        FunctionMaximize = 16,
        FunctionClose = 32,
        DecorBorder = 2,
        DecorResize = 4,
        DecorTitle = 8,
        DecorMenu = 16,
        DecorMinimize = 32,
        DecorMaximize = 64,
    };
    // Fields: flags, functions, decorations, input mode, status; Xlib takes format-32 data as
    // longs. Example: both caption bits plus the system menu bit give functions 4|32 = 36 and
    // decorations 2|8|16 = 26.
    long hints[5] = {HintFunctions | HintDecorations, FunctionMove, DecorBorder, 0, 0};
    const unsigned long caption = 0x00C00000, sysmenu = 0x00080000, thickframe = 0x00040000,
                        minimizebox = 0x00020000, maximizebox = 0x00010000;
    // Both bits of the caption value must be present; either one alone adds no title.
    if ((style & caption) == caption)
        hints[2] |= DecorTitle;
    if (style & sysmenu) {
        hints[1] |= FunctionClose;
        hints[2] |= DecorMenu;
    }
    if (style & minimizebox) {
        hints[1] |= FunctionMinimize;
        hints[2] |= DecorMinimize;
    }
    if (style & maximizebox) {
        hints[1] |= FunctionMaximize;
        hints[2] |= DecorMaximize;
    }
    if (style & thickframe) {
        hints[1] |= FunctionResize;
        hints[2] |= DecorResize;
    }
    ::Display* x = info.info.x11.display;
    Atom property = XInternAtom(x, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x, info.info.x11.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(x);
}

int DesktopConnectionDescriptor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return -1;
    return ConnectionNumber(info.info.x11.display);
}
