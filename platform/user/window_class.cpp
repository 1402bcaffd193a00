// Window classes: the program's own (RegisterClassExA, UnregisterClassA) and the system's.
#include "platform/user/window_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// Program and system classes are kept apart, so one name can be in both; WmFindClass tries the
// program list first. Both lists share lastAtom, which is incremented before use, so the first
// atom handed out is 0xC001.
struct ClassTable {
    std::vector<std::shared_ptr<WindowClass>> program;
    std::vector<std::shared_ptr<WindowClass>> system;
    ATOM lastAtom = 0xC000;
    bool systemRegistered = false;
    void (*registrar)() = nullptr;
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

// Only ASCII letters are folded, so "Button" matches "BUTTON" while other bytes must match
// exactly. Comparing lengths first ends early on names of different sizes.
bool SameName(const std::string& a, const char* b) {
    size_t length = strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'a' && x <= 'z')
            x = (unsigned char)(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = (unsigned char)(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

std::shared_ptr<WindowClass> FindIn(const std::vector<std::shared_ptr<WindowClass>>& list,
                                    LPCSTR name) {
    for (const auto& entry : list) {
        // A name built from an integer resource is matched against the atom in its low word
        // instead of being read as a string.
        if (IS_INTRESOURCE(name) ? entry->atom == LOWORD(name) : SameName(entry->name, name))
            return entry;
    }
    return nullptr;
}

void EnsureSystemClasses() {
    ClassTable& table = Classes();
    // The flag is set before the registrar runs, so WmFindClass or RegisterClassExA called from
    // inside it does not start registration again. With no registrar set yet, a later call tries
    // again.
    if (table.systemRegistered || !table.registrar)
        return;
    table.systemRegistered = true;
    table.registrar();
}

// A class record from a WNDCLASSEXA, or nullptr when the record is unusable.
std::shared_ptr<WindowClass> MakeClass(const WNDCLASSEXA* windowClass) {
    // The name must be a real string, not an atom, with 1 to 255 characters, and each extra-byte
    // count must be between 0 and 40000; anything else is refused with nullptr.
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) ||
        windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpszClassName[0] == '\0' ||
        windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0 ||
        windowClass->cbClsExtra > 40000 || windowClass->cbWndExtra > 40000 ||
        strlen(windowClass->lpszClassName) > 255)
        return nullptr;
    auto record = std::make_shared<WindowClass>();
    record->name = windowClass->lpszClassName;
    record->style = windowClass->style;
    record->procedure = windowClass->lpfnWndProc;
    record->classExtra = windowClass->cbClsExtra;
    record->windowExtra = windowClass->cbWndExtra;
    record->instance = windowClass->hInstance;
    record->icon = windowClass->hIcon;
    record->smallIcon = windowClass->hIconSm;
    record->cursor = windowClass->hCursor;
    record->background = windowClass->hbrBackground;
    return record;
}

} // namespace

void SetSystemClassRegistrar(void (*registerClasses)()) {
    Classes().registrar = registerClasses;
}

ATOM RegisterSystemClass(const WNDCLASSEXA* windowClass) {
    auto record = MakeClass(windowClass);
    // Duplicates are checked only among system classes.
    if (!record || FindIn(Classes().system, windowClass->lpszClassName))
        return 0;
    record->system = true;
    record->atom = ++Classes().lastAtom;
    Classes().system.push_back(record);
    return record->atom;
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // System classes are registered before the first program class gets an atom. Duplicates are
    // checked only among program classes, so a program class can reuse a system name and take its
    // place in WmFindClass.
    EnsureSystemClasses();
    auto record = MakeClass(windowClass);
    if (!record || FindIn(Classes().program, windowClass->lpszClassName))
        return 0;
    record->atom = ++Classes().lastAtom;
    Classes().program.push_back(record);
    return record->atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    (void)instance;
    if (className == nullptr)
        return FALSE;
    auto& program = Classes().program;
    auto record = FindIn(program, className);
    // The instance argument is ignored. A class that still has live windows is kept, because their
    // records point to it.
    if (!record || record->liveWindows > 0)
        return FALSE;
    program.erase(std::find(program.begin(), program.end(), record));
    return TRUE;
}

std::shared_ptr<WindowClass> WmFindClass(LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    EnsureSystemClasses();
    if (auto record = FindIn(Classes().program, name))
        return record;
    return FindIn(Classes().system, name);
}

void WmUnregisterProgramClasses() {
    // System classes stay registered and are not registered again.
    Classes().program.clear();
}

int WINAPI GetClassNameA(HWND window, LPSTR name, int size) {
    Window* record = WmFind(window);
    if (!record || name == nullptr || size <= 0)
        return 0;
    const std::string& text = record->windowClass->name;
    // The name is cut to fit with room for the terminator: size 4 and "Button" give "But" and a
    // result of 3.
    int count = (int)std::min(text.size(), (size_t)(size - 1));
    memcpy(name, text.data(), (size_t)count);
    name[count] = '\0';
    return count;
}

LONG_PTR WINAPI GetClassLongA(HWND window, int index) {
    Window* record = WmFind(window);
    if (!record)
        return 0;
    const WindowClass& windowClass = *record->windowClass;
    switch (index) {
    case GCL_HBRBACKGROUND:
        return (LONG_PTR)windowClass.background;
    case GCL_HCURSOR:
        return (LONG_PTR)windowClass.cursor;
    case GCL_HICON:
        return (LONG_PTR)windowClass.icon;
    case GCL_HICONSM:
        // Without a small icon of its own the class shows its icon at the small size.
        return (LONG_PTR)(windowClass.smallIcon ? windowClass.smallIcon : windowClass.icon);
    case GCL_HMODULE:
        return (LONG_PTR)windowClass.instance;
    case GCL_CBWNDEXTRA:
        return windowClass.windowExtra;
    case GCL_CBCLSEXTRA:
        return windowClass.classExtra;
    case GCL_WNDPROC:
        return (LONG_PTR)windowClass.procedure;
    case GCL_STYLE:
        return windowClass.style;
    case GCW_ATOM:
        return windowClass.atom;
    default:
        return 0; // the class extra bytes are not kept
    }
}
