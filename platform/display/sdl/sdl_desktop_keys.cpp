// The desktop's key reports, noted in order as SDL reads them and taken by the key events
// SDL makes of them.
#include "platform/display/sdl/sdl_desktop_keys.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <deque>

namespace {

// Filled and emptied on the program's thread: SDL reads the desktop's messages there.
std::deque<NotedKey>& Noted() {
    static std::deque<NotedKey> noted;
    return noted;
}

// A few seconds of typing ahead; older reports that no key event took are dropped.
constexpr size_t kMostNoted = 64;

void AppendUtf8(unsigned code, std::string* out) {
    if (code < 0x80) {
        out->push_back((char)code);
    } else if (code < 0x800) {
        out->push_back((char)(0xC0 | code >> 6));
        out->push_back((char)(0x80 | (code & 0x3F)));
    } else {
        out->push_back((char)(0xE0 | code >> 12));
        out->push_back((char)(0x80 | (code >> 6 & 0x3F)));
        out->push_back((char)(0x80 | (code & 0x3F)));
    }
}

// What a key types that one sees, in UTF-8: Latin-1 keysyms are their characters, and
// keysyms 0x1000000 + U the character U; otherwise the keysym's name (Tab, KP_Enter).
std::string KeyText(KeySym keysym) {
    std::string text;
    if ((keysym > 0x20 && keysym < 0x7F) || (keysym > 0xA0 && keysym <= 0xFF))
        AppendUtf8((unsigned)keysym, &text);
    else if (keysym > 0x10000A0 && keysym < 0x1010000)
        AppendUtf8((unsigned)(keysym - 0x1000000), &text);
    else if (const char* name = XKeysymToString(keysym))
        text = name;
    return text;
}

} // namespace

bool NoteDesktopKey(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT)
        return false;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
        return false;
    XEvent xevent = message->msg.x11.event;
    if (xevent.type != KeyPress && xevent.type != KeyRelease)
        return false;
    XKeyEvent& x = xevent.xkey;
    char typed[16];
    KeySym keysym = NoSymbol;
    XLookupString(&x, typed, (int)sizeof typed, &keysym, nullptr);
    NotedKey key;
    key.press = xevent.type == KeyPress;
    key.keysym = (unsigned)keysym;
    key.keycode = x.keycode;
    key.modifiers = x.state;
    key.time = (unsigned)x.time;
    key.text = KeyText(keysym);
    if (Noted().size() >= kMostNoted)
        Noted().pop_front();
    Noted().push_back(key);
    return true;
}

bool TakeDesktopKey(bool press, NotedKey* key) {
    // SDL leaves out the release of a key repeating, which X reports before each repeat:
    // reports of the other kind before the one sought are passed over.
    std::deque<NotedKey>& noted = Noted();
    while (!noted.empty()) {
        NotedKey next = noted.front();
        noted.pop_front();
        if (next.press == press) {
            *key = next;
            return true;
        }
    }
    return false;
}

NotedKey DesktopKeyFromSdl(const SDL_KeyboardEvent& event) {
    NotedKey key;
    key.press = event.type == SDL_KEYDOWN;
    SDL_Keycode sym = event.keysym.sym;
    key.keysym = sym > 0x20 && sym < 0x100 && sym != 0x7F ? (unsigned)sym : 0;
    key.keycode = (unsigned)event.keysym.scancode;
    SDL_Keymod mod = (SDL_Keymod)event.keysym.mod;
    key.modifiers = (mod & KMOD_SHIFT ? ShiftMask : 0) | (mod & KMOD_CAPS ? LockMask : 0) |
                    (mod & KMOD_CTRL ? ControlMask : 0) | (mod & KMOD_ALT ? Mod1Mask : 0) |
                    (mod & KMOD_NUM ? Mod2Mask : 0);
    key.time = event.timestamp;
    if (key.keysym != 0)
        key.text = KeyText(key.keysym);
    return key;
}

void ForgetDesktopKeys() {
    Noted().clear();
}
