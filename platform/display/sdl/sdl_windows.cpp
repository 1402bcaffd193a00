// The program's top-level windows as SDL windows, and their pictures on the screen.
#include "platform/display/sdl/sdl_windows.h"

#include "platform/kernel/codepage.h"
#include "platform/display/sdl/sdl_destroyed.h"
#include "platform/display/sdl/sdl_icon.h"
#include "platform/display/sdl/sdl_title.h"
#include "platform/user/window_surface.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// GetClientRect puts the client area at (0,0), so right and bottom are its width and height; a 0x0
// client area becomes 1x1.
SIZE ClientSizeOf(HWND window) {
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    // SDL makes no window without pixels.
    return SIZE{std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
}

// The buffer holds the text plus its terminator; a failed or empty read leaves an empty title.
std::string TitleOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string title(length > 0 ? (size_t)length + 1 : 1, '\0');
    int copied = GetWindowTextA(window, title.data(), (int)title.size());
    title.resize(copied > 0 ? (size_t)copied : 0);
    return AnsiToUtf8(title);
}

// A pop-up that has a full caption counts as an ordinary framed window.
bool IsPopupStyle(HWND window) {
    DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

// The top-level window that a window lies in; nullptr when it is none of the program's.
HWND TopLevelOf(HWND window) {
    // A chain deeper than 256 parents, or one that ends without a top-level window, gives nullptr.
    for (int depth = 0; window && depth < 256; ++depth) {
        if (!(GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
            return window;
        window = GetParent(window);
    }
    return nullptr;
}

} // namespace

POINT ClientOriginOf(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

// Entries marked gone stay in the map but are hidden here, so most methods treat them as absent.
SdlWindows::Entry* SdlWindows::Find(HWND window) {
    auto found = windows_.find(window);
    return found == windows_.end() || found->second.gone ? nullptr : &found->second;
}

SdlWindows::Entry* SdlWindows::Create(HWND window) {
    // An existing entry reaching this point can only be a gone one: a framed window whose SDL
    // window the desktop destroyed gets no new one while it closes.
    if (windows_.count(window))
        return nullptr; // its SDL window was destroyed from outside
    Entry shown;
    shown.popup = IsPopupStyle(window);
    // A pop-up goes exactly where it is; a window's frame goes where its frame is.
    POINT origin = ClientOriginOf(window);
    if (!shown.popup) {
        RECT frame{0, 0, 0, 0};
        GetWindowRect(window, &frame);
        origin = POINT{frame.left, frame.top};
    }
    SIZE size = ClientSizeOf(window);
    // Created hidden, so the icon, title and frame hints are set before Shown first shows it.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (shown.popup)
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                 SDL_WINDOW_ALWAYS_ON_TOP;
    shown.window = SDL_CreateWindow("", origin.x, origin.y, size.cx, size.cy, flags);
    if (shown.window == nullptr)
        return nullptr;
    if (SDL_Surface* icon = ClassIconSurface(window)) {
        SDL_SetWindowIcon(shown.window, icon);
        SDL_FreeSurface(icon);
    }
    // Recorded so that DesktopDestroyed can match the desktop's report of this window.
    shown.desktopId = DesktopIdOf(shown.window);
    shown.renderer = SDL_CreateRenderer(shown.window, -1, SDL_RENDERER_SOFTWARE);
    if (shown.renderer == nullptr) {
        // Destroys the SDL window again, so a failure stores no entry and leaks nothing.
        Release(shown);
        return nullptr;
    }
    SetUtf8Title(shown.window, TitleOf(window).c_str());
    if (!shown.popup)
        SetFrameControls(shown.window, (unsigned long)GetWindowLongA(window, GWL_STYLE));
    // The map keeps its own copy; a pointer to a std::map element stays valid while other entries
    // are added.
    return &(windows_[window] = shown);
}

void SdlWindows::Shown(HWND window, bool visible, bool minimized) {
    Entry* shown = Find(window);
    if (!visible) {
        if (shown)
            SDL_HideWindow(shown->window);
        return;
    }
    if (shown == nullptr && (shown = Create(window)) == nullptr)
        return;
    // A newly shown window is always presented once, whatever its surface version.
    shown->dirty = true;
    // Example: the desktop minimises the window, DesktopMinimized queues true; the program's later
    // report of minimised pops it, and a report of restored meanwhile only returns.
    if (!shown->echoes.empty()) {
        // The program is still catching up with what the desktop did: its reports until
        // then say nothing new to the desktop.
        if (shown->echoes.front() == minimized)
            shown->echoes.pop_front();
        return;
    }
    if (minimized) {
        if (!shown->minimized) {
            SDL_ShowWindow(shown->window);
            // Marked minimised so that repeated reports of the same state do nothing.
            SDL_MinimizeWindow(shown->window);
            shown->minimized = true;
        }
        return;
    }
    if (shown->minimized) {
        SDL_RestoreWindow(shown->window);
        shown->minimized = false;
    }
    SDL_ShowWindow(shown->window);
}

// False for an unknown window or an unchanged state; otherwise the change is queued as an echo so
// Shown skips the matching report.
bool SdlWindows::DesktopMinimized(HWND window, bool minimized) {
    Entry* shown = Find(window);
    if (shown == nullptr || shown->minimized == minimized)
        return false;
    shown->minimized = minimized;
    shown->echoes.push_back(minimized);
    return true;
}

void SdlWindows::Moved(HWND window) {
    Entry* shown = Find(window);
    if (shown == nullptr)
        return;
    POINT origin = ClientOriginOf(window);
    SIZE size = ClientSizeOf(window);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(shown->window, &x, &y);
    SDL_GetWindowSize(shown->window, &width, &height);
    // Only differing values are sent; a new size marks the picture dirty because it must be drawn
    // again at that size.
    if (x != origin.x || y != origin.y)
        SDL_SetWindowPosition(shown->window, origin.x, origin.y);
    if (width != size.cx || height != size.cy) {
        SDL_SetWindowSize(shown->window, size.cx, size.cy);
        shown->dirty = true;
    }
}

void SdlWindows::Retitled(HWND window, const char* title) {
    if (Entry* shown = Find(window))
        SetUtf8Title(shown->window, AnsiToUtf8(title ? title : "").c_str());
}

void SdlWindows::Destroyed(HWND window) {
    // Looks the window up directly rather than through Find, so a gone entry is removed too.
    auto found = windows_.find(window);
    if (found == windows_.end())
        return;
    Release(found->second);
    windows_.erase(found);
}

void SdlWindows::Invalidated(HWND window) {
    // A child's invalidation marks its top-level window, which presents the whole surface.
    if (Entry* shown = Find(TopLevelOf(window)))
        shown->dirty = true;
}

void SdlWindows::Exposed(Uint32 windowId) {
    if (Entry* shown = Find(WindowFor(windowId)))
        shown->dirty = true;
}

HWND SdlWindows::DesktopDestroyed(unsigned long desktopId) {
    // Entries without a desktop id hold 0, so 0 is never matched.
    if (desktopId == 0)
        return nullptr;
    for (auto found = windows_.begin(); found != windows_.end(); ++found) {
        Entry& shown = found->second;
        if (shown.gone || shown.desktopId != desktopId)
            continue;
        // Read before Release, which resets the whole entry to its defaults.
        bool popup = shown.popup;
        SDL_Window* gone = shown.window;
        // Cleared first so Release does not destroy the SDL window the desktop already destroyed.
        shown.window = nullptr;
        Release(shown);
        ForgetDestroyedWindow(gone);
        // A pop-up's entry is erased so its next Shown creates a fresh SDL window.
        if (popup) {
            windows_.erase(found);
            return nullptr;
        }
        // Set after Release, which would otherwise wipe it; the entry then blocks Create until
        // Destroyed erases it.
        shown.gone = true;
        return found->first;
    }
    return nullptr;
}

void SdlWindows::FollowDesktop() {
    // Moves are collected first so the map is not walked while MoveWindow runs.
    std::vector<std::pair<HWND, POINT>> moves;
    for (const auto& [window, shown] : windows_) {
        if (shown.gone)
            continue;
        int x = 0, y = 0;
        SDL_GetWindowPosition(shown.window, &x, &y);
        POINT now{x, y};
        POINT origin = ClientOriginOf(window);
        // Example: SDL window at (110,130), client origin (100,120), frame at (96,100): the frame
        // moves to (106,110), putting the client origin where the desktop put the SDL window.
        if (!shown.popup && (now.x != origin.x || now.y != origin.y))
            moves.emplace_back(window, now);
    }
    for (const auto& [window, now] : moves) {
        POINT origin = ClientOriginOf(window);
        RECT frame{0, 0, 0, 0};
        GetWindowRect(window, &frame);
        // Marks that the window is moving because the desktop moved it.
        following_ = true;
        MoveWindow(window, frame.left + now.x - origin.x, frame.top + now.y - origin.y,
                   frame.right - frame.left, frame.bottom - frame.top, FALSE);
        following_ = false;
    }
}

bool SdlWindows::PresentPending() {
    if (windows_.empty())
        return false;
    PaintPendingWindows();
    // Painting may have destroyed windows: take the list afresh.
    std::vector<HWND> changed;
    for (auto& [window, shown] : windows_) {
        if (shown.gone)
            continue;
        const Surface* surface = WindowSurface(window);
        // A window is presented when marked dirty or when its surface's version differs from the
        // one last shown.
        if (shown.dirty || (surface && surface->version != shown.version))
            changed.push_back(window);
    }
    for (HWND window : changed) {
        // Looked up again because presenting an earlier window may change the map.
        if (Entry* shown = Find(window))
            Present(window, *shown);
    }
    return !changed.empty();
}

void SdlWindows::Present(HWND window, Entry& shown) {
    // The button-face fill shows wherever the surface does not reach, and on its own when the
    // surface is missing or too small.
    shown.dirty = false;
    DWORD face = GetSysColor(COLOR_BTNFACE);
    // The surface stays valid until the next call into the layer: none follows below.
    const Surface* surface = WindowSurface(window);
    if (surface)
        shown.version = surface->version;
    // One 32-bit pixel per point is needed; a surface with fewer pixels than width times height is
    // never copied.
    bool usable = surface && surface->width > 0 && surface->height > 0 &&
                  surface->pixels.size() >= (size_t)surface->width * (size_t)surface->height;
    SDL_SetRenderDrawColor(shown.renderer, GetRValue(face), GetGValue(face), GetBValue(face), 255);
    SDL_RenderClear(shown.renderer);
    if (usable) {
        // The streaming texture is recreated only when the surface size changes.
        if (shown.texture == nullptr || shown.textureWidth != surface->width ||
            shown.textureHeight != surface->height) {
            if (shown.texture)
                SDL_DestroyTexture(shown.texture);
            shown.texture =
                SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_RGB888,
                                  SDL_TEXTUREACCESS_STREAMING, surface->width, surface->height);
            shown.textureWidth = surface->width;
            shown.textureHeight = surface->height;
        }
        // The pitch is four bytes per pixel: a 200-wide surface has rows of 800 bytes. A failed
        // update leaves only the fill.
        if (shown.texture && SDL_UpdateTexture(shown.texture, nullptr, surface->pixels.data(),
                                               surface->width * (int)sizeof(uint32_t)) == 0) {
            SDL_Rect area{0, 0, surface->width, surface->height};
            SDL_RenderCopy(shown.renderer, shown.texture, nullptr, &area);
        }
    }
    SDL_RenderPresent(shown.renderer);
}

HWND SdlWindows::WindowFor(Uint32 windowId) const {
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowId);
    // Gone entries hold a null window, so they never match a window SDL still knows.
    if (sdlWindow == nullptr)
        return nullptr;
    for (const auto& [window, shown] : windows_) {
        if (shown.window == sdlWindow)
            return window;
    }
    return nullptr;
}

bool SdlWindows::IsPopup(HWND window) const {
    auto found = windows_.find(window);
    return found != windows_.end() && found->second.popup;
}

void SdlWindows::DestroyAll() {
    for (auto& [window, shown] : windows_)
        Release(shown);
    windows_.clear();
}

void SdlWindows::Release(Entry& shown) {
    // Destroys the texture, then the renderer, then the window, and resets every field, echoes
    // included.
    if (shown.texture)
        SDL_DestroyTexture(shown.texture);
    if (shown.renderer)
        SDL_DestroyRenderer(shown.renderer);
    if (shown.window)
        SDL_DestroyWindow(shown.window);
    shown = Entry{};
}

SDL_Window* SdlWindows::AnyWindow() const {
    for (const auto& [window, shown] : windows_) {
        if (shown.window && !shown.gone)
            return shown.window;
    }
    return nullptr;
}
