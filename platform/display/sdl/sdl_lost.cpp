#include "platform/display/sdl/sdl_lost.h"

#include "platform/user/display.h"
#include "platform/user/window_internal.h"
#include "platform/winapi.h"

void CloseWindowsOfLostDisplay() {
    InstallDisplay(nullptr);
    // The pop-ups a captioned window owns go with it.
    for (HWND window : TopLevelWindows()) {
        if (IsWindow(window) && (GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            DestroyWindow(window);
    }
}
