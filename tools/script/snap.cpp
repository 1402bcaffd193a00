// snap: the main window's picture written as a PNG file.
#include "script.h"

#include "platform/user/window_surface.h"

#include <cerrno>
#include <cstring>

bool SnapWindow(HWND main, const std::string& path, std::string* why) {
    errno = 0;
    if (SnapWindowPng(main, path.c_str()))
        return true;
    *why = errno == 0 ? std::string("the window has no picture to write")
                      : "cannot write " + path + ": " + strerror(errno);
    return false;
}
