// Registers the predefined control classes, whose window procedures live in edit.cpp,
// static.cpp, button.cpp and combobox.cpp.
#include "platform/controls/controls.h"

#include "platform/user/window_internal.h"

namespace {

void RegisterControlClass(const char* name, WNDPROC procedure, UINT style, LPCSTR cursor) {
    // Zero-initialised, so every field left unset stays zero, including the background brush, icon
    // and extra window bytes.
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    // With a null instance, LoadCursorA loads one of the system's predefined cursors, such as
    // IDC_ARROW.
    windowClass.hCursor = LoadCursorA(nullptr, cursor);
    windowClass.lpszClassName = name;
    RegisterSystemClass(&windowClass);
}

} // namespace

void RegisterControlClasses() {
    // CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK, which the edit control uses to
    // select a word. CS_HREDRAW and CS_VREDRAW repaint the whole button or combo box when it is
    // resized.
    RegisterControlClass("Button", ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    RegisterControlClass("Edit", EditWndProc, CS_DBLCLKS, IDC_IBEAM);
    RegisterControlClass("Static", StaticWndProc, CS_DBLCLKS, IDC_ARROW);
    RegisterControlClass("ComboBox", ComboBoxWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                         IDC_ARROW);
}
